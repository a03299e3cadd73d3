#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include <QMetaObject>

#include "Kettlemoor/Agent/Browsing/AgentBrowsing.hpp"
#include "Kettlemoor/Browser/AgentBrowser.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// The agent's browser as the tools hold it: the web engine starts at the first operation, runs
// every operation on the main thread whatever thread asks, and is ended after five minutes
// without one, unless its window is open before the owner. The engine ends with the application's
// event loop, before the application object goes, and is not started again after that; once the
// program is ending, every operation fails at once, from whichever thread it is asked.
class SharedAgentBrowser final : public AgentBrowsing {
public:
    static constexpr double idleSeconds = 300;

    SharedAgentBrowser(AgentBrowser::Options options, platform::MainQueue& queue);
    ~SharedAgentBrowser() override;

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
    void takeBack() override;
    void setStatus(const std::optional<std::string>& text) override;
    void show() override;

    // Whether the engine is running now.
    bool running() const { return browser_ != nullptr; }

private:
    // Runs work on the main thread, starting the engine first unless `start` is false: then work
    // is left undone while no engine runs (there is nothing to take back or to show a status in).
    template <class Work>
    auto onMain(Work work, bool start = true) -> decltype(work(std::declval<AgentBrowser&>()));
    void endWhenIdle();
    void end();

    // How often a thread waiting for the main thread looks whether the program is ending.
    static constexpr std::chrono::milliseconds endLook{50};

    AgentBrowser::Options options_;
    platform::MainQueue& queue_;
    std::unique_ptr<AgentBrowser> browser_;
    platform::Cancellable idle_;
    QMetaObject::Connection quitting_;
    std::atomic<bool> ended_ = false;
};

}  // namespace kettlemoor
