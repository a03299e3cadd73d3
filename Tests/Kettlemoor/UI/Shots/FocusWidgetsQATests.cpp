#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/Shots/FocusWidgetsQA.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/InstalledQueue.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

struct Shot {
    std::string file;
    std::string appearance;
    std::vector<std::string> labels;
};

// Every picture's file and appearance, with what the view showed when it was taken; meanwhile
// the program's clock runs a minute and a second per picture.
std::vector<Shot> shoot(std::span<const DesktopQA::Look> looks, platform::ManualQueue& queue) {
    std::vector<Shot> shots;
    DesktopQA::focusWidgets("/out", looks, [&](const viewkit::View& view, std::string_view appearance, const fs::path& to) {
        queue.advance(std::chrono::seconds(61));
        viewkit::ViewHost host([view] { return view; });
        shots.push_back({to.filename().string(), std::string(appearance), hostlabels::labels(host)});
    });
    return shots;
}

std::size_t countOf(const std::vector<std::string>& labels, const std::string& text) {
    return std::count_if(labels.begin(), labels.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class FocusWidgetsQA : public ::testing::Test {
protected:
    void SetUp() override {
        qtTestApp();
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
    }
    void TearDown() override { AppDefaults::setStore(AppDefaults::owner()); }

    // Program-wide parts the widgets make keep the queue: it outlives the case, and is the
    // program's main queue for the case's time only.
    static inline platform::ManualQueue queue_;
    testsupport::InstalledQueue installed_{queue_};
};

}  // namespace

TEST_F(FocusWidgetsQA, DrawsTheStatesThenTheThemesForEachLookInTurn) {
    const std::vector<Shot> shots = shoot(DesktopQA::looks, queue_);
    std::vector<std::string> files, appearances;
    for (const Shot& shot : shots) {
        files.push_back(shot.file);
        appearances.push_back(shot.appearance);
    }
    EXPECT_EQ(files, (std::vector<std::string>{"focus-states-light.png", "focus-themes-light.png", "focus-states-dark.png",
                                               "focus-themes-dark.png"}));
    EXPECT_EQ(appearances, (std::vector<std::string>{"NSAppearanceNameAqua", "NSAppearanceNameAqua",
                                                     "NSAppearanceNameDarkAqua", "NSAppearanceNameDarkAqua"}));
    EXPECT_TRUE(shoot({}, queue_).empty()) << "no looks, no pictures";
}

TEST_F(FocusWidgetsQA, EachSampleShowsItsSessionExactlyThatFarAlong) {
    const std::vector<Shot> shots = shoot(DesktopQA::looks, queue_);
    ASSERT_EQ(shots.size(), 4u);
    struct Case {
        const char* text;
        std::size_t times;
    };
    const Case cases[] = {
        {"집중 5분째", 1}, {"집중 30분째", 1}, {"잠깐 쉬는 중, 12분", 1}, {"집중 52분째", 1}, {"집중 8분째", 1},
        {"집중 18분째", 1}, {"주간 회의 자료 정리", 1}, {"메일 답장", 1},
        // Only the paused sample offers to go on; both tasks came from a reminder and can be done.
        {"이어서 하기", 1}, {"일시정지", 5}, {"다 했어요", 2},
    };
    for (const std::size_t shot : {0u, 2u}) {
        for (const Case& c : cases) EXPECT_EQ(countOf(shots[shot].labels, c.text), c.times) << shots[shot].file << ": " << c.text;
    }
    EXPECT_EQ(countOf(shots[3].labels, "집중 18분째"), 7u) << "one widget per colour theme";
}
