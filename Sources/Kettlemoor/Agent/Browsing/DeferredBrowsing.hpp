#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "Kettlemoor/Agent/Browsing/AgentBrowsing.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// A browser made at its first operation, on the main thread whatever thread asks; until then
// nothing of it is loaded. Every operation then goes to it as it is.
class DeferredBrowsing final : public AgentBrowsing {
public:
    // Makes the browser (never empty); a failure is thrown as BrowserError and tried again at the
    // next operation.
    using Make = std::function<std::unique_ptr<AgentBrowsing>()>;

    DeferredBrowsing(Make make, platform::MainQueue& queue);
    ~DeferredBrowsing() override;

    PageSnapshot open(const std::string& address) override;
    PageSnapshot current() override;
    PageSnapshot click(const std::string& ref) override;
    PageSnapshot type(const std::string& ref, const std::string& text, bool submit) override;
    PageSnapshot select(const std::string& ref, const std::string& value) override;
    PageSnapshot scroll(bool down) override;
    PageSnapshot back() override;
    std::string find(const std::string& text) override;
    std::optional<std::string> signature(const std::string& ref) override;
    void handOff(const std::string& reason, const std::optional<std::string>& highlight) override;
    // Until the browser is made there is nothing to take back or to show a status in.
    void takeBack() override;
    void setStatus(const std::optional<std::string>& text) override;
    void show() override;

    bool made() const { return made_.load(std::memory_order_acquire); }

private:
    AgentBrowsing& browser();
    void makeOnMain();

    Make make_;
    platform::MainQueue& queue_;
    // Set once, on the main thread, before made_.
    std::unique_ptr<AgentBrowsing> browser_;
    std::atomic<bool> made_ = false;
};

}  // namespace kettlemoor
