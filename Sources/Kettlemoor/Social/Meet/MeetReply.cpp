/*
 * Reads the relay's answers. take parses a poll reply, picks the stored entries newer than the
 * caller's cursor, opens them and sorts them into others' events, the user's own line ids and
 * typing signs, together with the cursor for the next poll. rest reads a quota refusal and turns
 * it into a randomised pause. A malformed reply is refused as a whole, while an entry that won't
 * open is only counted.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Meet/MeetWire.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor::MeetWire {
namespace {

using nlohmann::json;

constexpr double kMaxWait = 300;
// In seconds. With kRestJitter this adds up to 86,520, which equals MeetRelay::maxWait; raising
// either alone would let nextPoll cut such a pause short.
constexpr double kMaxRetry = 86'400;
constexpr double kRestJitter = 120;

// A stored entry: s is its place in the sequence, m the sender's member id, d the sealed event.
struct Item {
    std::int64_t s = 0;
    std::string m;
    std::string d;
};

struct Live {
    std::string m;
    std::string d;
    // In milliseconds; take divides it by 1,000.
    std::int64_t a = 0;
};

const json* optionalMember(const json& object, const char* key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

Item item(const json& object) {
    return {tessel::exactInteger(object.at("s")), object.at("m").get<std::string>(), object.at("d").get<std::string>()};
}

Live live(const json& object) {
    return {object.at("m").get<std::string>(), object.at("d").get<std::string>(), tessel::exactInteger(object.at("a"))};
}

// Reads a whole array, as a reply with one malformed entry is unreadable as a whole.
template <class T>
std::vector<T> entries(const json& array, T (*read)(const json&)) {
    if (!array.is_array()) throw json::type_error::create(302, "expected an array", &array);
    std::vector<T> result;
    result.reserve(array.size());
    for (const auto& entry : array) result.push_back(read(entry));
    return result;
}

// Both ends can be drawn, as nextafter moves the excluded upper bound one step past high.
double uniform(double low, double high) {
    thread_local std::mt19937_64 generator{std::random_device{}()};
    return std::uniform_real_distribution<double>(low, std::nextafter(high, high + 1))(generator);
}

}  // namespace

std::optional<Taken> take(std::string_view body, std::string_view me, std::int64_t after, const MeetKeys& keys) {
    if (body.size() > maxReply) return std::nullopt;
    Taken taken;
    std::vector<Item> stored;
    std::vector<Live> lives;
    std::int64_t members = 0, version = 1;
    double wait = 0;
    try {
        const json reply = tessel::jsondepth::parseOrThrow(body);
        if (!reply.is_object()) return std::nullopt;
        taken.seq = tessel::exactInteger(reply.at("seq"));
        members = tessel::exactInteger(reply.at("members"));
        stored = entries<Item>(reply.at("events"), item);
        // Missing or null leaves the defaults: no live entries, version 1, no wait.
        if (const json* items = optionalMember(reply, "live")) lives = entries<Live>(*items, live);
        if (const json* v = optionalMember(reply, "v")) version = tessel::exactInteger(*v);
        if (const json* w = optionalMember(reply, "wait")) wait = w->get<double>();
    } catch (const json::exception&) {
        return std::nullopt;
    }
    if (taken.seq < 0) return std::nullopt;

    // When seq has fallen below the caller's cursor, the old cursor would filter out everything,
    // so reading starts from the beginning: after 40 with seq 5 takes entries 1 to 5.
    const std::int64_t lower = taken.seq >= after ? after : 0;
    std::vector<Item> kept;
    const std::size_t looked = std::min(stored.size(), storedLooked);
    for (std::size_t i = 0; i < looked; ++i) {
        if (stored[i].s > lower && stored[i].s <= taken.seq) kept.push_back(stored[i]);
    }
    // Events are handed on in sequence order whatever order the reply had; entries with equal s
    // keep their places.
    std::stable_sort(kept.begin(), kept.end(), [](const Item& a, const Item& b) { return a.s < b.s; });
    // New events beyond the first fifty would be skipped for good if the cursor moved past them:
    // it stops at the newest one taken, so the next poll brings the rest.
    const bool more = std::any_of(stored.begin() + static_cast<std::ptrdiff_t>(looked), stored.end(),
                                  [&](const Item& i) { return i.s > lower && i.s <= taken.seq; });
    // With cursor 10, seq 70 and entries 11 to 70 in order, the first fifty end at 60, so the
    // cursor becomes 60 and not 70.
    if (more && !kept.empty()) taken.seq = kept.back().s;

    for (const Item& entry : kept) {
        // The claimed sender takes part in the opening, so an entry listed under another member's
        // id fails here.
        auto event = open(entry.d, keys, entry.m);
        if (!event) {
            ++taken.ignored;
            continue;
        }
        if (entry.m == me) {
            // The user's own events are not handed back as heard; only the ids of own lines are
            // reported.
            if (event->kind == MeetEvent::Kind::line && event->id) taken.mine.push_back(*event->id);
        } else {
            taken.events.push_back({entry.m, std::move(*event)});
        }
    }
    const std::size_t liveCount = std::min(lives.size(), liveLooked);
    for (std::size_t i = 0; i < liveCount; ++i) {
        const Live& entry = lives[i];
        if (entry.m == me) continue;
        // One typing sign per member: once one is accepted, later entries are skipped before the
        // cost of opening them. An entry that failed does not block the next one.
        if (std::any_of(taken.typing.begin(), taken.typing.end(), [&](const Typing& t) { return t.member == entry.m; }))
            continue;
        const auto event = open(entry.d, keys, entry.m);
        if (!event || event->kind != MeetEvent::Kind::typing) {
            ++taken.ignored;
            continue;
        }
        // An a of 2,500 gives 2.5 seconds, held between 0 and typingSeconds.
        taken.typing.push_back({entry.m, std::clamp(static_cast<double>(entry.a) / 1000.0, 0.0, typingSeconds)});
    }
    // Clamped while still 64 bits wide: 5,000,000,000 becomes 12 instead of being mangled by the
    // narrowing.
    taken.members = static_cast<int>(std::clamp<std::int64_t>(members, 0, 12));
    taken.relay = static_cast<int>(std::clamp<std::int64_t>(version, 1, 99));
    taken.wait = std::isfinite(wait) ? std::clamp(wait, 0.0, kMaxWait) : 0;
    return taken;
}

std::optional<double> rest(const std::optional<std::string>& body, std::optional<int> status) {
    // Only these two statuses can carry a quota refusal; an empty result means the answer asks for
    // no such pause.
    if (!body || !status || (*status != 429 && *status != 503)) return std::nullopt;
    if (body->size() > maxQuotaReply) return std::nullopt;
    try {
        const json answer = tessel::jsondepth::parseOrThrow(*body);
        if (!answer.is_object()) return std::nullopt;
        const auto error = answer.find("error");
        const auto retry = answer.find("retry");
        if (error == answer.end() || !error->is_string() || *error != "quota") return std::nullopt;
        if (retry == answer.end() || !retry->is_number()) return std::nullopt;
        const double seconds = retry->get<double>();
        if (!std::isfinite(seconds)) return std::nullopt;
        // A retry of 30 gives a pause of 30 to 150 seconds, and 100,000 is cut to 86,400 before
        // the random part is added. That part spreads out the copies refused together.
        const double base = seconds <= 1 ? 1 : std::min(seconds, kMaxRetry);
        return base + uniform(0, kRestJitter);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}  // namespace kettlemoor::MeetWire
