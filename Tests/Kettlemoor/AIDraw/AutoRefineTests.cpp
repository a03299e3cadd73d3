/*
 * Checks how AutoRefine learns, through a probe handed to it, whether a ChatGPT route exists, and
 * how it publishes the answer. The probe is either routeOf over a shell script that plays Codex,
 * or a lambda whose answer the test controls. check() only starts the work, and the outcome
 * arrives through the ManualQueue, so tests that call check() pump the queue with finish() before
 * they read the route.
 */
#include "Kettlemoor/AIDraw/AutoRefine.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "Kettlemoor/AIDraw/FakePrograms.hpp"
#include "Platform/ManualQueue.hpp"

namespace {

using kettlemoor::AutoRefine;
using kettlemoor::ChatGPTCharacterClient;
using kettlemoor::test::FakePrograms;
using kettlemoor::test::readFile;
using kettlemoor::test::writeFile;

// A Codex stand-in whose "login status" prints `status` after `delay` seconds and counts its runs.
class FakeCodex {
public:
    // The status text goes through a file, so it needs no shell quoting. The run is logged before
    // the sleep, so one cut off by the login timeout still counts.
    FakeCodex(std::string_view status, int delay = 0) {
        const std::string log = programs_.folder().string();
        writeFile(programs_.folder() / "status.txt", std::string(status));
        program_ = programs_.script("codex", "echo run >> '" + log + "/runs'\nsleep " + std::to_string(delay) + "\ncat '" +
                                               log + "/status.txt'\n");
    }

    // The route check over this program, with a login check of at most a second.
    AutoRefine::Probe probe() const {
        ChatGPTCharacterClient client;
        client.codex = program_.string();
        // The script calls sleep and cat by bare name, so its PATH has to name the folders that
        // hold them.
        client.environment = {{"PATH", "/usr/bin:/bin"}};
        client.loginTimeout = 1;
        // The client is captured by value and outlives this call, but the script it names lives in
        // programs_, so the FakeCodex must outlive the checks.
        return [client] { return AutoRefine::routeOf(client); };
    }

    // A run appends "run" and a newline, four bytes, so a file of 8 bytes means two runs.
    std::size_t runs() const { return readFile(programs_.folder() / "runs").size() / 4; }

private:
    FakePrograms programs_;
    std::filesystem::path program_;
};

// Pumps the queue until the check ends. After a minute it returns quietly, so a check that hangs
// shows up in the caller's expectations and not as a test that never ends.
void finish(AutoRefine& refine, platform::ManualQueue& queue) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (refine.checking() && std::chrono::steady_clock::now() < until) {
        queue.runPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

TEST(AutoRefine, FindsTheChatGPTRouteOnlyForACodexSignedInWithChatGPT) {
    struct Case {
        std::string name;
        std::string status;
        int delay;
        std::optional<AutoRefine::Route> route;
    };
    // The API key answer shares its opening words with the ChatGPT one, so matching "Logged in" is
    // not enough. The slow case prints the right words, but after 5 seconds against a login
    // timeout of 1.
    const Case cases[] = {
        {"ChatGPT login", "Logged in using ChatGPT", 0, AutoRefine::Route::chatgpt},
        {"API key", "Logged in using an API key - sk-proj-***", 0, std::nullopt},
        {"signed out", "Not logged in", 0, std::nullopt},
        {"unknown", "something new", 0, std::nullopt},
        {"too slow", "Logged in using ChatGPT", 5, std::nullopt},
    };
    for (const auto& c : cases) {
        FakeCodex codex(c.status, c.delay);
        platform::ManualQueue queue;
        AutoRefine refine(queue, codex.probe());
        refine.check();
        // The flag must be up as soon as check() returns, before the queue has run anything.
        EXPECT_TRUE(refine.checking()) << c.name;
        finish(refine, queue);
        EXPECT_FALSE(refine.checking()) << c.name;
        EXPECT_EQ(refine.route.get(), c.route) << c.name;
    }
}

TEST(AutoRefine, MissingCodexGivesNoRoute) {
    FakePrograms folder;
    ChatGPTCharacterClient client;
    client.codex = (folder.folder() / "codex").string();
    EXPECT_EQ(AutoRefine::routeOf(client), std::nullopt);
}

TEST(AutoRefine, TwoChecksInARowRunOneLoginCheck) {
    FakeCodex codex("Logged in using ChatGPT");
    platform::ManualQueue queue;
    AutoRefine refine(queue, codex.probe());
    refine.check();
    // Asked while the first check is still open, so it must join that one and start no second
    // program.
    refine.check();
    finish(refine, queue);
    EXPECT_EQ(codex.runs(), 1u);
    EXPECT_EQ(refine.route.get(), AutoRefine::Route::chatgpt);
}

TEST(AutoRefine, EveryCheckPublishesItsRouteAndALaterFailureDropsAnEarlierRoute) {
    platform::ManualQueue queue;
    std::optional<AutoRefine::Route> next = AutoRefine::Route::chatgpt;
    // The probe reads next by reference, so the test changes it only after finish(), when no check
    // is running.
    AutoRefine refine(queue, [&next] { return next; });
    int published = 0;
    const auto subscription = refine.route.willChange.connect([&] { ++published; });

    refine.check();
    finish(refine, queue);
    refine.check();
    finish(refine, queue);
    // The second check finds the same route again and still notifies, so listeners hear of a
    // finished check even when the value stays equal.
    EXPECT_EQ(published, 2);
    EXPECT_EQ(refine.route.get(), AutoRefine::Route::chatgpt);

    next = std::nullopt;
    refine.check();
    finish(refine, queue);
    EXPECT_EQ(refine.route.get(), std::nullopt);
}

TEST(AutoRefine, ACheckThatThrowsEndsWithNoRouteAndAllowsTheNext) {
    platform::ManualQueue queue;
    bool fail = true;
    AutoRefine refine(queue, [&fail]() -> std::optional<AutoRefine::Route> {
        if (fail) throw std::runtime_error("no runner");
        return AutoRefine::Route::chatgpt;
    });
    refine.check();
    finish(refine, queue);
    // The exception must not leave the checker marked as busy, or the later check() would never
    // start.
    EXPECT_FALSE(refine.checking());
    EXPECT_EQ(refine.route.get(), std::nullopt);
    fail = false;
    refine.check();
    finish(refine, queue);
    EXPECT_EQ(refine.route.get(), AutoRefine::Route::chatgpt);
}
