/*
 * Keeps what the test run has received and decided, so that step checks can poll it later.
 * Incoming messages go through got, which updates counters, lists and times and prints a line for
 * most kinds; play states and voice packets are only counted. A voice talk has to be opened by a
 * chat with the voice prefix before packets or played sound are recorded.
 */
#include "Kettlemoor/App/SocialQA/SocialQARecord.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"

namespace kettlemoor {

namespace {

constexpr std::string_view kVoicePrefix = "qa-voice ";

// The whole text must be one finite number: "12.5" is taken, while "12.5s", "inf" and an empty
// text are not.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

void SocialQARecord::got(const SocialMessage& message, double now) {
    using M = SocialMessage;
    if (const auto* chat = message.as<M::Chat>()) {
        chats.push_back(chat->text);
        SocialQALines::say("chat in " + chat->text);
        if (chat->text.starts_with(kVoicePrefix)) {
            // A number that cannot be read leaves the current talk as it was; a good one replaces
            // it and starts all its counts afresh.
            if (const auto t0 = number(std::string_view(chat->text).substr(kVoicePrefix.size()))) {
                voice = SocialQAVoice{.t0 = *t0};
            }
        }
    } else if (message.as<M::Play>()) {
        ++plays;
        // The host's silence step measures its gap from this time.
        lastPlay = now;
    } else if (const auto* star = message.as<M::StarTaken>()) {
        taken.push_back(star->star);
        SocialQALines::say("starTaken in " + std::to_string(star->star));
    } else if (const auto* packet = message.as<M::Voice>()) {
        voicePacket(packet->seq, now);
    } else if (const auto* answer = message.as<M::RemoteAnswer>()) {
        answers.emplace_back(answer->accept, answer->screenSharingOn);
        SocialQALines::say("remoteAnswer in accept=" + SocialQALines::flag(answer->accept) +
                           " screenSharingOn=" + SocialQALines::flag(answer->screenSharingOn));
    } else if (const auto* emote = message.as<M::Emote>()) {
        emotes.push_back(emote->emote);
        lastEmote = now;
        SocialQALines::say("emote in " + std::string(rawValue(emote->emote)));
    } else if (message.as<M::Doodle>()) {
        ++doodles;
        SocialQALines::say("doodle in");
    } else if (const auto* hit = message.as<M::Hit>()) {
        ++hits;
        SocialQALines::say("hit in " + std::to_string(hit->item));
    } else if (const auto* ko = message.as<M::Ko>()) {
        kos.push_back(ko->seconds);
        SocialQALines::say("ko in " + std::to_string(ko->seconds));
    } else if (message.as<M::PlayEnd>()) {
        ++playEnds;
        SocialQALines::say("playEnd in");
    } else if (message.as<M::VoiceEnd>()) {
        if (voice) voice->ended = now;
        SocialQALines::say("voiceEnd in");
    }
}

void SocialQARecord::voicePacket(std::uint32_t seq, double now) {
    if (!voice) return;
    auto& talk = *voice;
    // The cast lets the sequence wrap, so 0 after 4294967295 is in order. For 5, 6, 8 the count is
    // one, as a lost packet counts too.
    if (talk.last && seq != static_cast<std::uint32_t>(*talk.last + 1)) ++talk.outOfOrder;
    if (!talk.first) talk.first = seq;
    talk.last = seq;
    ++talk.frames;
    // Counting starts at 1 with the first packet: after a first of 10, packet 12 gives 3. Its
    // latency is then the time past t0 plus three packet lengths, so t0 and now must be on the
    // same clock.
    const std::uint32_t count = seq - *talk.first + 1;
    talk.latency.push_back(now - (talk.t0 + count * SocialQAVoice::packetSeconds));
}

void SocialQARecord::heard(std::int64_t played, double now) {
    if (!voice) return;
    voice->played += played;
    // Late sound is counted in both totals, so playedLate is a part of played.
    if (now - voice->t0 > SocialQAVoice::lateAfter) voice->playedLate += played;
}

bool SocialQARecord::decide(const std::string& kind) {
    const std::int64_t before = decisions(kind);
    decided[kind] = before + 1;
    // The first "remote" request is refused and later ones are accepted; other kinds get a yes
    // each time.
    const bool yes = kind != "remote" || before > 0;
    SocialQALines::say("decide " + kind + (yes ? " yes" : " no"));
    return yes;
}

std::int64_t SocialQARecord::decisions(const std::string& kind) const {
    const auto found = decided.find(kind);
    return found == decided.end() ? 0 : found->second;
}

bool SocialQARecord::inviteDue(const std::string& tag) {
    if (!chatted("qa-go " + tag)) return false;
    // The insert succeeds once per tag, so a check that polls this sends one invitation, not one
    // per poll.
    return invited.insert(tag).second;
}

bool SocialQARecord::chatted(std::string_view text) const { return std::ranges::find(chats, text) != chats.end(); }

std::optional<std::string> SocialQARecord::firstChat(std::string_view prefix) const {
    const auto found = std::ranges::find_if(chats, [&](const std::string& c) { return c.starts_with(prefix); });
    if (found == chats.end()) return std::nullopt;
    return *found;
}

std::optional<std::string> SocialQARecord::lastChat(std::string_view prefix) const {
    // Searches from the back for the newest match, where firstChat returns the oldest.
    const auto found =
        std::find_if(chats.rbegin(), chats.rend(), [&](const std::string& c) { return c.starts_with(prefix); });
    if (found == chats.rend()) return std::nullopt;
    return *found;
}

}  // namespace kettlemoor
