#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "Kettlemoor/Assistant/Inbox/InboxItem.hpp"
#include "Kettlemoor/Mail/InboxAccess.hpp"
#include "Kettlemoor/Mail/SourceSwitch.hpp"
#include "Kettlemoor/Mail/Phone/ConversationWatch.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/Clock.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class InboxSettings;

// The inbox's text-message source on this desktop: while its switch is on, the texts of the
// phone paired with KDE Connect are followed, and each one that comes in is handed to `arrived`.
// A phone that is away, or KDE Connect started later or again, is looked for once a round, and
// each round lets the inbox say the texts it still holds (a line the bubble refused).
// Starting waits for the bus, so it runs on background work; the other calls may come from any
// thread, except follow.
class TextWatch {
public:
    using Background = std::function<void(std::function<void()>)>;
    // Runs on the bus library's thread.
    using Arrived = std::function<void(InboxItem item)>;
    // Seconds between looks for the phone; a test run may shorten it.
    static inline double interval = 60;

    TextWatch(const platform::Clock& clock, platform::MainQueue& queue, Background background, Arrived arrived,
              std::function<void()> flush);
    ~TextWatch();
    TextWatch(const TextWatch&) = delete;
    TextWatch& operator=(const TextWatch&) = delete;

    // Over the system clock, the shared workers and the shared inbox centre, which says each text.
    static TextWatch& shared();

    // Follows the switch of the settings from now on, starting at once when it is on. Main thread.
    void follow(InboxSettings& settings);
    void want(bool on);

    // Blocks: starts following when wanted and a phone offers texts (again after KDE Connect went
    // away, or when another phone is the one), and tells whether texts can be read: ok while
    // following, missing without KDE Connect, denied while no paired phone can give texts now.
    InboxAccess probe();
    // Whether texts are followed now.
    bool following() const { return following_; }

    // The inbox item of a text: its sender, its words, and its date, never later than now.
    static InboxItem item(const KdeConnect::Text& text, double now);

private:
    // Starts or stops following to match what is wanted. Holding mutex_.
    void apply();

    const platform::Clock& clock_;
    platform::MainQueue& queue_;
    Background background_;
    Arrived arrived_;
    std::function<void()> flush_;
    std::atomic<bool> following_ = false;
    std::mutex mutex_;
    std::unique_ptr<KdeConnect::ConversationWatch> watch_;
    InboxAccess access_ = InboxAccess::missing;  // of the last look
    SourceSwitch switch_;
    platform::Cancellable timer_;
};

}  // namespace kettlemoor
