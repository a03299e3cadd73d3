/*
 * Stands in for a browser that is made at the first operation needing one; later operations go
 * straight to it. browser() is the gate they pass through: it has the browser made on the main
 * thread, whichever thread asks, and waits until that is done.
 */
#include "Kettlemoor/Agent/Browsing/DeferredBrowsing.hpp"

#include <future>

namespace kettlemoor {

DeferredBrowsing::DeferredBrowsing(Make make, platform::MainQueue& queue) : make_(std::move(make)), queue_(queue) {}

DeferredBrowsing::~DeferredBrowsing() = default;

void DeferredBrowsing::makeOnMain() {
    if (browser_) return;
    browser_ = make_();
    // Set with release order after browser_ is stored, so a thread that sees the flag through an
    // acquiring read also sees the browser. If make_ throws, neither is set and the next operation
    // tries again.
    made_.store(true, std::memory_order_release);
}

AgentBrowsing& DeferredBrowsing::browser() {
    if (made()) return *browser_;
    // Posting and then waiting here would block the very thread that has to run the task.
    if (queue_.isMainThread()) {
        makeOnMain();
        return *browser_;
    }
    std::promise<void> done;
    auto future = done.get_future();
    queue_.post([&] {
        try {
            makeOnMain();
            done.set_value();
        } catch (...) {
            // Carries a failure of make_ to the waiting thread, where get() throws it again.
            done.set_exception(std::current_exception());
        }
    });
    future.get();
    return *browser_;
}

PageSnapshot DeferredBrowsing::open(const std::string& address) { return browser().open(address); }

PageSnapshot DeferredBrowsing::current() { return browser().current(); }

PageSnapshot DeferredBrowsing::click(const std::string& ref) { return browser().click(ref); }

PageSnapshot DeferredBrowsing::type(const std::string& ref, const std::string& text, bool submit) {
    return browser().type(ref, text, submit);
}

PageSnapshot DeferredBrowsing::select(const std::string& ref, const std::string& value) {
    return browser().select(ref, value);
}

PageSnapshot DeferredBrowsing::scroll(bool down) { return browser().scroll(down); }

PageSnapshot DeferredBrowsing::back() { return browser().back(); }

std::string DeferredBrowsing::find(const std::string& text) { return browser().find(text); }

std::optional<std::string> DeferredBrowsing::signature(const std::string& ref) { return browser().signature(ref); }

void DeferredBrowsing::handOff(const std::string& reason, const std::optional<std::string>& highlight) {
    browser().handOff(reason, highlight);
}

void DeferredBrowsing::takeBack() {
    // Without a browser nothing was handed over, so none is made for this.
    if (made()) browser_->takeBack();
}

void DeferredBrowsing::setStatus(const std::optional<std::string>& text) {
    if (made()) browser_->setStatus(text);
}

void DeferredBrowsing::show() { browser().show(); }

}  // namespace kettlemoor
