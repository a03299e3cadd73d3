/*
 * Runs SpeedTest against a fake command-line tool from the fixtures folder and checks the whole
 * path: finding the program, running it under a time limit, parsing its JSON, and storing and
 * announcing the reading. measure works synchronously and returns either a Reading or a message
 * for the user. run does the same in the background and reports through the main queue, so tests
 * that call it must pump that queue with finish before they look at the result.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Metrics/Commands/SpeedRow.hpp"
#include "Kettlemoor/Metrics/Commands/SpeedTest.hpp"
#include "Kettlemoor/Models/PetSignals.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/ScopedVariable.hpp"

using namespace std::chrono_literals;
using kettlemoor::PetSignal;
using kettlemoor::PetSignals;
using kettlemoor::SpeedRow;
using kettlemoor::SpeedTest;
using Reading = kettlemoor::SpeedTest::Reading;

namespace {

// BW_FIXTURES must be a string literal, since it is joined to the next one at compile time. The
// slash at the end lets callers append a bare file name.
const std::string fixtures = BW_FIXTURES "/speedtest/";

// The arguments name the file the fake tool answers with, and --sleep delays the answer. The
// timeout is in seconds.
SpeedTest::Tool fakeTool(std::vector<std::string> arguments, double timeout = 10) {
    return {.path = fixtures + "fake-speedtest-cli", .arguments = std::move(arguments), .timeout = timeout};
}

platform::SettingsValue::Data bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Runs the main queue until the measurement has reported back.
void finish(platform::ManualQueue& queue, SpeedTest& test) {
    // Gives up after 12'000 turns of 5 ms, about a minute, so a run that never reports fails the
    // caller's checks instead of hanging.
    for (int i = 0; i < 12'000 && test.isRunning.get(); ++i) {
        queue.runPending();
        std::this_thread::sleep_for(5ms);
    }
}

}  // namespace

TEST(SpeedTest, ParsesTheToolsReport) {
    struct Case {
        const char* name;
        const char* output;
        std::optional<Reading> reading;
    };
    // The tool reports bits per second and Reading holds megabits, so 20'000'000 becomes 20. One
    // direction may be zero, but two zeros are no measurement. Both numbers must be present as
    // JSON numbers. The 7 is the date handed to parse, which it passes through.
    const Case cases[] = {
        {"both directions", R"({"download": 93874563.21, "upload": 12345678.9})", Reading{93874563.21 / 1e6, 12345678.9 / 1e6, 7}},
        {"nothing down", R"({"download": 0, "upload": 20000000})", Reading{0, 20, 7}},
        {"nothing at all", R"({"download": 0, "upload": 0})", std::nullopt},
        {"no upload", R"({"download": 1000000})", std::nullopt},
        {"a text number", R"({"download": "1000000", "upload": 1})", std::nullopt},
        {"not an object", "[1, 2]", std::nullopt},
        {"an error message", "Cannot retrieve speedtest configuration\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeedTest::parse(c.output, 7), c.reading) << c.name;
}

TEST(SpeedTest, MeasuresWithTheToolAndSaysWhyItFailed) {
    // A fixed clock makes the date of the reading predictable.
    platform::ManualClock clock(1'800'000'000);
    const auto result = SpeedTest::measure(fakeTool({fixtures + "reply.json"}), clock);
    const auto* reading = std::get_if<Reading>(&result);
    ASSERT_TRUE(reading);
    EXPECT_DOUBLE_EQ(reading->downMbps, 93874563.21 / 1e6);
    EXPECT_EQ(reading->date, 1'800'000'000);

    const std::string missing =
        "속도를 재는 speedtest-cli 프로그램이 없어요. 'sudo apt install speedtest-cli'로 설치하면 잴 수 있어요.";
    const std::string silent = "speedtest-cli가 제시간에 답하지 않았어요. 인터넷 연결을 확인하고 다시 재 주세요.";
    const std::string unreached = "speedtest-cli가 속도 서버에 닿지 못했어요. 인터넷 연결을 확인하고 다시 재 주세요.";
    struct Case {
        const char* name;
        SpeedTest::Tool tool;
        std::string why;
    };
    // A missing file and one without execute permission give the same advice to install the tool.
    // A timeout and a cut-off output share the message about no answer in time; output that isn't
    // a report means the server wasn't reached.
    const Case cases[] = {
        {"an error report", fakeTool({fixtures + "failure.txt"}), unreached},
        {"no such program", {.path = fixtures + "no-such-tool", .arguments = {}, .timeout = 5}, missing},
        {"not executable", {.path = fixtures + "reply.json", .arguments = {}, .timeout = 5}, missing},
        {"too slow", fakeTool({"--sleep", "5", fixtures + "reply.json"}, 0.3), silent},
        // Only the cut ends this one: a run that missed it would read on past the test's own limit.
        {"endless output, cut off", fakeTool({"/dev/zero"}, 3600), silent},
    };
    for (const auto& c : cases) {
        const auto failed = SpeedTest::measure(c.tool, clock);
        const auto* why = std::get_if<std::string>(&failed);
        ASSERT_TRUE(why) << c.name;
        EXPECT_EQ(*why, c.why) << c.name;
    }
    EXPECT_EQ(SpeedTest::unavailable({.path = fixtures + "no-such-tool", .arguments = {}, .timeout = 5}), missing);
    EXPECT_FALSE(SpeedTest::unavailable(fakeTool({})));
}

TEST(SpeedTest, TheStandardToolIsSpeedtestCliAsFoundOnPath) {
    struct Case {
        const char* name;
        std::string path;
        std::string found;
    };
    // The fixtures folder holds fake-speedtest-cli, not speedtest-cli: a folder of its own has one.
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "speedtest-on-path";
    // An earlier run that broke off may have left the folder behind, so existing files are
    // accepted and overwritten. copy_file also carries the permissions over, which keeps the copy
    // executable.
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(fixtures + "fake-speedtest-cli", folder / "speedtest-cli",
                               std::filesystem::copy_options::overwrite_existing);
    // The fixtures folder comes first and has no program of the right name, so the search must go
    // on to the second folder. With no match the path is empty, and unavailable then has a reason
    // to give.
    const Case cases[] = {
        {"in a folder of PATH", fixtures + ":" + folder.string(), (folder / "speedtest-cli").string()},
        {"in none", fixtures + ":/nonexistent", ""},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that it lasts for one case, and before standard(), which
        // looks at PATH.
        const testsupport::ScopedVariable path("PATH", c.path.c_str());
        const auto tool = SpeedTest::Tool::standard();
        EXPECT_EQ(tool.path, c.found) << c.name;
        EXPECT_EQ(SpeedTest::unavailable(tool).has_value(), c.found.empty()) << c.name;
    }
    std::filesystem::remove_all(folder);
}

TEST(SpeedTest, StoresTheReadingWithItsDateCountedFrom2001) {
    // 978'307'200 is the start of 2001 in Unix seconds. Encoding subtracts it, leaving 100, and
    // decoding adds it back. A stored reading without a date is rejected.
    const Reading r{.downMbps = 8.4, .upMbps = 312.7, .date = 978'307'200 + 100};
    const auto json = nlohmann::json::parse(SpeedTest::encode(r));
    EXPECT_EQ(json, (nlohmann::json{{"downMbps", 8.4}, {"upMbps", 312.7}, {"date", 100.0}}));
    EXPECT_EQ(SpeedTest::decode(SpeedTest::encode(r)), r);
    EXPECT_EQ(SpeedTest::decode(R"({"downMbps": 1, "upMbps": 2})"), std::nullopt);
    EXPECT_EQ(SpeedTest::decode("not json"), std::nullopt);
}

TEST(SpeedTest, StartsWithTheStoredReadingAndLeavesABadOneAlone) {
    platform::ManualQueue queue;
    auto store = std::make_shared<platform::MemorySettingsStore>();
    store->set("speedTest", bytes(R"({"downMbps": 50, "upMbps": 10, "date": 0})"));
    // The constructor loads the stored value, and the stored date 0 comes out as the start of
    // 2001.
    EXPECT_EQ(SpeedTest(store, queue).last.get(), (Reading{50, 10, 978'307'200}));

    store->set("speedTest", bytes("{broken"));
    EXPECT_EQ(SpeedTest(store, queue).last.get(), std::nullopt);
    // Loading must not write: the unreadable bytes are still there afterwards.
    EXPECT_EQ(store->data("speedTest"), bytes("{broken"));
}

TEST(SpeedTest, RunMeasuresInTheBackgroundAndTellsThePet) {
    platform::ManualQueue queue;
    auto store = std::make_shared<platform::MemorySettingsStore>();
    SpeedTest test(store, queue, fakeTool({"--sleep", "0.2", fixtures + "reply.json"}));
    int petSignals = 0;
    // PetSignals is shared by the whole process, so only the speed test's own signal is counted.
    auto listening = PetSignals::shared().events.connect([&](const PetSignal& s) {
        if (s == PetSignal::speedTest()) ++petSignals;
    });
    int runningChanges = 0;
    auto watching = test.isRunning.willChange.connect([&] { ++runningChanges; });

    test.run();
    // run sets the flag before it returns, without the queue having been pumped.
    EXPECT_TRUE(test.isRunning.get());
    test.run();  // ignored while running
    // Read before finish, because the end of the run changes the flag again. A second start would
    // already have made this 2.
    EXPECT_EQ(runningChanges, 1);
    finish(queue, test);
    EXPECT_FALSE(test.isRunning.get());
    EXPECT_FALSE(test.failed.get());
    ASSERT_TRUE(test.last.get());
    EXPECT_DOUBLE_EQ(test.last.get()->upMbps, 12.3456789);
    const auto stored = store->data("speedTest");
    ASSERT_TRUE(stored);
    // The stored bytes must decode to the very reading that is shown, date included.
    EXPECT_EQ(SpeedTest::decode(std::string(stored->begin(), stored->end())), test.last.get());
    EXPECT_EQ(petSignals, 1);
}

TEST(SpeedTest, AFailedRunKeepsTheEarlierReading) {
    platform::ManualQueue queue;
    auto store = std::make_shared<platform::MemorySettingsStore>();
    SpeedTest test(store, queue, fakeTool({fixtures + "failure.txt"}));
    // Puts a reading in place first, so that the failed run has something it could wrongly
    // replace.
    test.save({1, 2, 3});
    test.run();
    finish(queue, test);
    ASSERT_TRUE(test.failed.get());
    EXPECT_NE(test.failed.get()->find("인터넷 연결을 확인하고"), std::string::npos) << *test.failed.get();
    EXPECT_EQ(test.last.get(), (Reading{1, 2, 3}));
}

TEST(SpeedRow, NumbersAndAges) {
    struct Case {
        std::string actual, expected;
    };
    // Below 10 a number has one decimal, from 10 on none. The choice is made on the unrounded
    // value, so 9.96 prints as 10.0 but 10 as 10. Ages are cut down to whole units: 59 seconds is
    // still just now, 60 is one minute.
    const Case cases[] = {
        {SpeedRow::number(8.4), "8.4"},          {SpeedRow::number(312.7), "313"},
        {SpeedRow::number(9.96), "10.0"},        {SpeedRow::number(10), "10"},
        {SpeedRow::age(1000, 1059), "방금"},     {SpeedRow::age(1000, 1060), "1분 전"},
        {SpeedRow::age(1000, 1000 + 300), "5분 전"}, {SpeedRow::age(0, 3 * 86'400), "3일 전"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}
