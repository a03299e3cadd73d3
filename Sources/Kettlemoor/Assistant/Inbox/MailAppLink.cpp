/*
 * Polls Evolution's unread mail without blocking the main thread on the stores. poll first checks
 * that Evolution runs, then has a worker call read, and posts the answer to the main queue. read
 * merges the inboxes of all stores under one deadline and shapes each message through item and
 * name.
 */
#include "Kettlemoor/Assistant/Inbox/MailAppLink.hpp"

#include <unistd.h>

#include <algorithm>
#include <utility>

#include "Kettlemoor/Assistant/Inbox/EvolutionSummary.hpp"
#include "Kettlemoor/Metrics/Samplers/Processes.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor::MailLink {
namespace {

// The parts are views into text, which must outlive them. There is at least one part, even for
// empty text.
std::vector<std::string_view> pieces(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text = text.substr(at + 1);
    }
}

std::string_view trimmed(std::string_view text, std::string_view characters) {
    const auto first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

std::string oneLine(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the "\r" of a "\r\n" pair, so the pair becomes one space, not two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out.push_back(text[i] == '\r' || text[i] == '\n' ? ' ' : text[i]);
    }
    return out;
}

bool evolutionRuns() {
    const std::uint32_t uid = ::getuid();
    bool found = false;
    Processes::forEach("/", [&](Processes::Reading&& reading) {
        // The uid check keeps another user's Evolution from counting.
        found = found || (reading.row.uid == uid && reading.row.name == "evolution");
    });
    return found;
}

}  // namespace

Evolution Evolution::program() {
    return {evolutionRuns, []() -> std::optional<std::vector<Store>> {
                // Looked up at each call, so programStores may be set after this object is made.
                if (!programStores) return std::vector<Store>{};
                return programStores();
            }};
}

void poll(const std::function<void(Poll)>& done) { poll(Evolution::program(), done); }

void poll(Evolution evolution, std::function<void(Poll)> done) {
    // Here done runs on the calling thread, before poll returns.
    if (!evolution.running()) return done(Poll{Poll::Kind::unavailable, {}});
    platform::WorkerPool::shared().run([evolution = std::move(evolution), done = std::move(done)] {
        // read runs in the capture, thus on the worker while the closure is built; moved into the
        // body, it would block the main queue.
        platform::MainQueue::shared().post([done, answer = read(evolution)] { done(answer); });
    });
}

Poll read(const Evolution& evolution) {
    using Kind = EvolutionSummary::Unread::Kind;
    // Taken before the stores are listed, so the listing uses up part of the time limit.
    const auto deadline = std::chrono::steady_clock::now() + evolution.timeLimit;
    const auto stores = evolution.stores();
    if (!stores) return {Poll::Kind::unavailable, {}};
    bool anyRead = false, anyDenied = false;
    std::vector<EvolutionSummary::Message> messages;
    for (const Store& store : *stores) {
        auto inbox = EvolutionSummary::unreadInbox(store.summary, limit, deadline);
        anyRead = anyRead || inbox.kind == Kind::read;
        anyDenied = anyDenied || inbox.kind == Kind::denied;
        messages.insert(messages.end(), inbox.messages.begin(), inbox.messages.end());
    }
    // Past the deadline even messages already gathered are discarded, so a partial reading is not
    // passed off as complete.
    if (std::chrono::steady_clock::now() >= deadline) return {Poll::Kind::unavailable, {}};
    // One readable inbox outweighs denied ones; denied is answered only when none could be read.
    if (!anyRead) return {anyDenied ? Poll::Kind::denied : Poll::Kind::unavailable, {}};
    std::stable_sort(messages.begin(), messages.end(), [](const auto& a, const auto& b) { return a.received > b.received; });
    if (messages.size() > static_cast<std::size_t>(limit)) messages.resize(limit);
    Poll answer{Poll::Kind::unread, {}};
    for (const auto& message : messages) answer.items.push_back(item(message.uid, message.from, message.subject));
    return answer;
}

Item item(std::string_view uid, std::string_view from, std::string_view subject) {
    // trimmed returns a view into the temporary from oneLine, so the string must be built within
    // this same expression.
    return {std::string(uid), name(from), std::string(trimmed(oneLine(subject), " \t"))};
}

std::string name(std::string_view sender) {
    const std::string_view field = trimmed(sender, " \t");
    if (const auto angle = field.find('<'); angle != std::string_view::npos) {
        // A field with nothing but quotes or spaces before "<" leaves this empty and falls through
        // to the address.
        const std::string_view shown = trimmed(field.substr(0, angle), " \"");
        if (!shown.empty()) return std::string(shown);
    }
    const std::string_view address = trimmed(field, "<> ");
    // Takes the first non-empty piece, normally the part before "@".
    for (const auto piece : pieces(address, '@')) {
        if (!piece.empty()) return std::string(piece);
    }
    return std::string(address);
}

}  // namespace kettlemoor::MailLink
