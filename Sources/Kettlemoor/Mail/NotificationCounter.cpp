#include "Kettlemoor/Mail/NotificationCounter.hpp"

#include <algorithm>

#include "Kettlemoor/Mail/NotificationsDB.hpp"
#include "Platform/Text.hpp"

namespace kettlemoor {
namespace {

namespace text = platform::text;

// Enough bytes for maxSender characters of any script; what lies beyond is never looked at.
constexpr std::size_t maxSenderBytes = NotificationCounter::maxSender * 16;

// The first bytes of a text, ending before a UTF-8 sequence that would be cut.
std::string_view head(std::string_view bytes) {
    if (bytes.size() <= maxSenderBytes) return bytes;
    std::size_t end = maxSenderBytes;
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) --end;
    return bytes.substr(0, end);
}

// The text trimmed; none when it is not UTF-8 or holds control or format characters.
std::optional<std::string> cleaned(std::string_view bytes) {
    const std::string_view raw = head(bytes);
    if (text::decodeUTF8(raw) != raw) return std::nullopt;
    std::string name = text::trimmed(raw);
    const std::u32string points = text::codePoints(name);
    if (std::any_of(points.begin(), points.end(), text::isControl)) return std::nullopt;
    return name;
}

}  // namespace

NotificationCounter::NotificationCounter(NotificationsDB& db, const platform::Clock& clock, Background background)
    : db_(db), clock_(clock), background_(std::move(background)) {}

NotificationCounter::~NotificationCounter() { flush(); }

std::string NotificationCounter::sender(std::string_view appName, std::optional<std::string_view> desktopEntry) {
    if (desktopEntry) {
        const auto entry = cleaned(*desktopEntry);
        if (!entry) return {};
        if (!entry->empty()) return text::prefix(*entry, maxSender);
    }
    return text::prefix(cleaned(appName).value_or(""), maxSender);
}

void NotificationCounter::note(std::string_view appName, std::optional<std::string_view> desktopEntry) {
    std::string who = sender(appName, desktopEntry);
    {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(who));
        if (draining_) return;
        draining_ = true;
    }
    background_([this] { drain(); });
}

void NotificationCounter::drain() {
    for (;;) {
        std::vector<std::string> batch;
        {
            std::lock_guard lock(mutex_);
            if (queued_.empty()) {
                draining_ = false;
                idle_.notify_all();
                return;
            }
            batch.swap(queued_);
        }
        db_.count(batch, clock_.now());
    }
}

void NotificationCounter::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !draining_; });
}

}  // namespace kettlemoor
