#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"
#include "Kettlemoor/Agent/Browsing/DeferredBrowsing.hpp"
#include "Platform/ManualQueue.hpp"

namespace kettlemoor {
namespace {

// A browser that answers every operation with a page titled after it.
class EchoBrowser final : public AgentBrowsing {
public:
    PageSnapshot open(const std::string& address) override { return titled("open " + address); }
    PageSnapshot current() override { return titled("current"); }
    PageSnapshot click(const std::string& ref) override { return titled("click " + ref); }
    PageSnapshot type(const std::string& ref, const std::string& text, bool) override { return titled("type " + ref + " " + text); }
    PageSnapshot select(const std::string& ref, const std::string&) override { return titled("select " + ref); }
    PageSnapshot scroll(bool) override { return titled("scroll"); }
    PageSnapshot back() override { return titled("back"); }
    std::string find(const std::string& text) override { return "found " + text; }
    std::optional<std::string> signature(const std::string&) override { return std::nullopt; }
    void handOff(const std::string&, const std::optional<std::string>&) override {}
    void takeBack() override {}
    void setStatus(const std::optional<std::string>&) override {}

private:
    static PageSnapshot titled(std::string title) {
        PageSnapshot page;
        page.title = std::move(title);
        return page;
    }
};

// What the maker saw: how often it ran, on which thread, and whether it fails this time.
struct Maker {
    int runs = 0;
    std::thread::id lastThread;
    bool failing = false;

    DeferredBrowsing::Make make() {
        return [this]() -> std::unique_ptr<AgentBrowsing> {
            ++runs;
            lastThread = std::this_thread::get_id();
            if (failing) throw BrowserError::load("module");
            return std::make_unique<EchoBrowser>();
        };
    }
};

TEST(DeferredBrowsing, MakesItsBrowserOnceAtTheFirstOperation) {
    platform::ManualQueue queue;
    Maker maker;
    DeferredBrowsing browsing(maker.make(), queue);
    EXPECT_EQ(maker.runs, 0);
    EXPECT_FALSE(browsing.made());

    EXPECT_EQ(browsing.open("https://example.org/").title, "open https://example.org/");
    EXPECT_EQ(browsing.click("e3").title, "click e3");
    EXPECT_EQ(browsing.find("가격"), "found 가격");
    EXPECT_EQ(maker.runs, 1);
    EXPECT_TRUE(browsing.made());
}

TEST(DeferredBrowsing, AnotherThreadsFirstOperationMakesTheBrowserOnTheMainThread) {
    platform::ManualQueue queue;
    Maker maker;
    DeferredBrowsing browsing(maker.make(), queue);
    auto asked = std::async(std::launch::async, [&] { return browsing.open("https://example.org/").title; });
    while (asked.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) queue.runPending();

    EXPECT_EQ(asked.get(), "open https://example.org/");
    EXPECT_EQ(maker.lastThread, std::this_thread::get_id());
    // Once made, a run's thread goes straight to the browser.
    EXPECT_EQ(std::async(std::launch::async, [&] { return browsing.back().title; }).get(), "back");
    EXPECT_EQ(maker.runs, 1);
}

TEST(DeferredBrowsing, AFailedMakeIsTheOperationsErrorAndIsTriedAgain) {
    platform::ManualQueue queue;
    Maker maker;
    maker.failing = true;
    DeferredBrowsing browsing(maker.make(), queue);
    auto asked = std::async(std::launch::async, [&] { return browsing.open("https://example.org/"); });
    while (asked.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) queue.runPending();
    try {
        asked.get();
        ADD_FAILURE() << "no error";
    } catch (const BrowserError& error) {
        EXPECT_EQ(error, BrowserError::load("module"));
    }
    EXPECT_FALSE(browsing.made());

    maker.failing = false;
    EXPECT_EQ(browsing.current().title, "current");
    EXPECT_EQ(maker.runs, 2);
}

}  // namespace
}  // namespace kettlemoor
