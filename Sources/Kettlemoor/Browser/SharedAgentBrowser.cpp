/*
 * Gives any thread a browser that lives on the main thread. Each operation wraps one AgentBrowser
 * call in a lambda and passes it to onMain(), which runs it at once on the main thread, or posts
 * it there and blocks the asking thread until the result or the exception comes back. The browser
 * is built when an operation needs it, dropped by an idle countdown that restarts after each
 * operation, and dropped for good by end().
 */
#include "Kettlemoor/Browser/SharedAgentBrowser.hpp"

#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"
#include "Platform/ProgramEnd.hpp"

#include <mutex>

#include <QCoreApplication>
#include <QWidget>

namespace kettlemoor {

// Only stores the options and the queue; the AgentBrowser itself is built in onMain(). The queue
// is held by reference and must outlive this object.
SharedAgentBrowser::SharedAgentBrowser(AgentBrowser::Options options, platform::MainQueue& queue)
    : options_(std::move(options)), queue_(queue) {
    // Without an application object there is no quit signal to listen to; quitting_ then stays an
    // empty connection.
    if (auto* application = QCoreApplication::instance())
        quitting_ = QObject::connect(application, &QCoreApplication::aboutToQuit, [this] { end(); });
}

// The connected lambda holds `this`, and no context object would break the connection by itself,
// so a quit after this object is gone would call into freed memory.
SharedAgentBrowser::~SharedAgentBrowser() { QObject::disconnect(quitting_); }

void SharedAgentBrowser::end() {
    // Set before the browser goes, so that no operation can build a new one afterwards. It is
    // atomic because asking threads read it without a lock.
    ended_ = true;
    idle_.cancel();
    browser_.reset();
}

// The result type is whatever `work` returns, void included. An exception thrown by `work` reaches
// the caller on either path.
template <class Work>
auto SharedAgentBrowser::onMain(Work work, bool start) -> decltype(work(std::declval<AgentBrowser&>())) {
    using Result = decltype(work(std::declval<AgentBrowser&>()));
    // A status line or a take-back has nothing to do once the program is ending.
    const auto pointless = [this, start] { return !start && (ended_ || platform::ProgramEnd::begun()); };
    auto run = [this, &work, start, &pointless]() -> Result {
        // Only work without a result can be skipped silently; work that owes its caller a value
        // has to return one or throw.
        if constexpr (std::is_void_v<Result>) {
            if (pointless() || (!browser_ && (!start || ended_))) return;
        }
        // Asked again here although the posting thread has asked too: the program may have begun
        // to end while the work waited in the queue.
        if (ended_ || platform::ProgramEnd::begun()) throw AgentBrowser::ending();
        // Stops the countdown, so that it cannot end the engine while the work is still using it.
        idle_.cancel();
        if (!browser_) browser_ = std::make_unique<AgentBrowser>(options_);
        // Restarts the countdown from a destructor, so it also happens when the work throws;
        // otherwise one failed operation would leave the engine running without an end.
        struct Rearm {
            SharedAgentBrowser* self;
            ~Rearm() { self->endWhenIdle(); }
        } rearm{this};
        return work(*browser_);
    };
    // The main thread must not post and wait: it would be waiting for a task that only it can run.
    if (queue_.isMainThread()) return run();
    if (ended_ || platform::ProgramEnd::begun()) {
        if constexpr (std::is_void_v<Result>) {
            if (pointless()) return;
        }
        throw AgentBrowser::ending();
    }
    // The asking thread may give up on work the main thread has not begun, once the program ends:
    // then the main thread finds it abandoned and leaves it, as it points into the asker's frame.
    struct Handoff {
        // Guards the two flags, so that exactly one side wins: either the main thread begins the
        // work or the asker abandons it.
        std::mutex mutex;
        bool begun = false;
        bool abandoned = false;
        std::promise<Result> promise;
    };
    // Shared, because after an abandonment the posted task still reads it when the asker's frame
    // is long gone.
    auto handoff = std::make_shared<Handoff>();
    auto future = handoff->promise.get_future();
    // `run` is captured by reference. That holds because the asker leaves this function only when
    // the result is ready or when it has marked the work abandoned.
    queue_.post([handoff, &run] {
        {
            const std::lock_guard lock(handoff->mutex);
            if (handoff->abandoned) return;
            handoff->begun = true;
        }
        try {
            if constexpr (std::is_void_v<Result>) {
                run();
                handoff->promise.set_value();
            } else {
                handoff->promise.set_value(run());
            }
        } catch (...) {
            // Carries a failure over to the asking thread, where future.get() throws it again.
            handoff->promise.set_exception(std::current_exception());
        }
    });
    // Wakes every 50 ms to look for the program's end; a result that arrives earlier ends the wait
    // at once.
    while (future.wait_for(endLook) != std::future_status::ready) {
        if (!ended_ && !platform::ProgramEnd::begun()) continue;
        const std::lock_guard lock(handoff->mutex);
        if (handoff->begun) continue;  // under way on the main thread, where it fails at its next wait
        handoff->abandoned = true;
        throw AgentBrowser::ending();
    }
    return future.get();
}

// Assigning to idle_ replaces the earlier countdown. A visible window buys another full 300
// seconds, so after the owner closes it the engine may run on for up to that long.
void SharedAgentBrowser::endWhenIdle() {
    idle_ = queue_.after(idleSeconds, [this] {
        if (!browser_) return;
        if (browser_->window() && browser_->window()->isVisible()) return endWhenIdle();
        browser_.reset();
    });
}

// Here and below the arguments are captured by reference, which works because onMain() does not
// return while the work could still use them.
PageSnapshot SharedAgentBrowser::open(const std::string& address) {
    return onMain([&](AgentBrowser& browser) { return browser.open(address); });
}

PageSnapshot SharedAgentBrowser::current() {
    return onMain([](AgentBrowser& browser) { return browser.current(); });
}

PageSnapshot SharedAgentBrowser::click(const std::string& ref) {
    return onMain([&](AgentBrowser& browser) { return browser.click(ref); });
}

PageSnapshot SharedAgentBrowser::type(const std::string& ref, const std::string& text, bool submit) {
    return onMain([&](AgentBrowser& browser) { return browser.type(ref, text, submit); });
}

PageSnapshot SharedAgentBrowser::select(const std::string& ref, const std::string& value) {
    return onMain([&](AgentBrowser& browser) { return browser.select(ref, value); });
}

PageSnapshot SharedAgentBrowser::scroll(bool down) {
    return onMain([&](AgentBrowser& browser) { return browser.scroll(down); });
}

PageSnapshot SharedAgentBrowser::back() {
    return onMain([](AgentBrowser& browser) { return browser.back(); });
}

std::string SharedAgentBrowser::find(const std::string& text) {
    return onMain([&](AgentBrowser& browser) { return browser.find(text); });
}

std::optional<std::string> SharedAgentBrowser::signature(const std::string& ref) {
    return onMain([&](AgentBrowser& browser) { return browser.signature(ref); });
}

void SharedAgentBrowser::handOff(const std::string& reason, const std::optional<std::string>& highlight) {
    onMain([&](AgentBrowser& browser) { browser.handOff(reason, highlight); });
}

void SharedAgentBrowser::takeBack() {
    onMain([](AgentBrowser& browser) { browser.takeBack(); }, false);
}

void SharedAgentBrowser::setStatus(const std::optional<std::string>& text) {
    onMain([&](AgentBrowser& browser) { browser.setStatus(text); }, false);
}

void SharedAgentBrowser::show() {
    onMain([](AgentBrowser& browser) { browser.show(); });
}

}  // namespace kettlemoor
