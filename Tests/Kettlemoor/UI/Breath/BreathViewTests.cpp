/*
 * Reads the labels of the break view at given stages, presses its buttons, and renders its cards
 * to picture files. The fixture ties a host to a center on virtual time, so a stage can be placed
 * at an exact second of the break. Two settings stores are in play: the fixture's own, used by its
 * center, and the program's, which rendering uses and which is swapped for a memory store until
 * the fixture is destroyed.
 */
#include "Kettlemoor/UI/Breath/BreathView.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "Kettlemoor/App/Breath/BreathCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

// A view over a center of its own, on a memory store and virtual time; the program's settings
// are a memory store too for as long as the fixture lives.
struct ViewFixture {
    // Captured by the initialiser, before the constructor body installs the memory store, so the
    // destructor can put the program's own store back.
    std::shared_ptr<platform::SettingsStore> before = AppDefaults::store();
    platform::MemorySettingsStore store;
    platform::ManualQueue queue;
    bool polite = false;
    std::unique_ptr<BreathCenter> center;
    // Declared after center so that it is destroyed first; its callback dereferences center
    // whenever it builds the view.
    std::unique_ptr<viewkit::ViewHost> host;

    ViewFixture() {
        qtTestApp();
        // The program's queue, which the motion setting and the render's own center use.
        installLastingQueue();
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
        BreathCenter::Environment env;
        // Read at the time of the call, so a test can set polite after the fixture is built, as
        // long as it does so before reading the labels.
        env.polite = [this] { return polite; };
        center = std::make_unique<BreathCenter>(store, queue, std::move(env));
        // Fixed once for the host: rebuilding the view later does not move time on, and a stage's
        // elapsed time depends only on the start it was given.
        const double now = queue.clock().now();
        host = std::make_unique<viewkit::ViewHost>([this, now] { return BreathView(*center, now).body(); });
        host->setSize({360, 500});
    }
    ~ViewFixture() { AppDefaults::setStore(before); }

    // The bar after each label keeps a searched text from matching across two neighbours. Callers
    // search for parts, so a text may also be found inside a longer label.
    std::string joined() {
        std::string all;
        for (const auto& label : hostlabels::labels(*host)) all += label + "|";
        return all;
    }
};

TEST(BreathView, ShowsTheControlsOfEachStage) {
    struct Case {
        const char* name;
        BreathStage stage;
        int today;
        bool polite;
        std::vector<std::string> shown, hidden;
    };
    // Start times are set back from this moment: now - 2 is a break two seconds old. The one at
    // now - 32 has outlasted its 30 seconds while its stage still says breathing, and the count
    // must stop at 0 rather than go negative.
    const double now = platform::ManualClock().now();  // the fixture's queue starts there too
    const Case cases[] = {
        {"opened from the menu", BreathStage::ready(false), 0, false,
         {"30초 숨 고르기", "퇴근길 노을", "새벽 두 시 사무실", "비 오는 숲", "싱잉볼 소리", "닫기", "시작"},
         {"괜찮아요", "할래요", "오늘 0번", "집중 끝!"}},
        {"offered", BreathStage::ready(true), 2, false,
         {"집중 끝! 30초 숨 고르기 할래?", "괜찮아요", "할래요", "오늘 2번"}, {"닫기", "시작"}},
        {"offered, polite", BreathStage::ready(true), 1, true, {"집중 끝! 30초 숨 고르기 할래요?", "오늘 1번"}, {}},
        {"breathing in", BreathStage::breathing(now - 2), 1, false,
         {"눈을 감고 원을 따라 숨 쉬어요", "그만", "들이쉬어요", "2"}, {"시작", "내쉬어요"}},
        {"breathing out", BreathStage::breathing(now - 13), 1, false, {"내쉬어요", "3"}, {"들이쉬어요"}},
        {"over but not yet finished", BreathStage::breathing(now - 32), 1, false, {"내쉬어요", "0"}, {}},
        {"done", BreathStage::done("오늘 두 번째야. 아까보다 편해 보여."), 2, false,
         {"오늘 두 번째야. 아까보다 편해 보여.", "오늘 숨 고르기 2번"}, {"그만", "시작", "들이쉬어요", "내쉬어요"}},
    };
    for (const auto& c : cases) {
        ViewFixture f;
        f.polite = c.polite;
        // Sets the stage and today's count directly, so a case need not play through a break to
        // reach its stage.
        f.center->seed(c.stage, c.today);
        const std::string labels = f.joined();
        for (const auto& text : c.shown) EXPECT_NE(labels.find(text), std::string::npos) << c.name << ": " << text;
        for (const auto& text : c.hidden) EXPECT_EQ(labels.find(text), std::string::npos) << c.name << ": " << text;
    }
}

TEST(BreathView, ButtonsDriveTheBreak) {
    ViewFixture f;
    f.center->open();
    ASSERT_TRUE(hostlabels::press(*f.host, "비 오는 숲"));
    EXPECT_EQ(f.center->scene(), BreathScene::rainForest);
    // The choice is saved as soon as the scene is pressed, before any break starts.
    EXPECT_EQ(f.store.string("breath.scene"), "rainForest");
    ASSERT_TRUE(hostlabels::press(*f.host, "싱잉볼 소리"));
    EXPECT_FALSE(f.center->sound());

    ASSERT_TRUE(hostlabels::press(*f.host, "시작"));
    EXPECT_EQ(f.center->stage().kind, BreathStage::Kind::breathing);
    ASSERT_TRUE(hostlabels::press(*f.host, "그만"));
    EXPECT_EQ(f.center->stage(), BreathStage::idle());
    // A break stopped halfway must not be counted, so nothing has been written under the key.
    EXPECT_FALSE(f.store.has("breath.count"));
}

TEST(BreathView, TheSceneMovesOnlyWhileThePanelShowsAndMotionAllowsIt) {
    struct Case {
        BreathStage stage;
        bool reduceMotion, animates;
    };
    // Breathing keeps moving even with reduced motion, while ready and done stand still under it.
    // Idle does not move even when motion is allowed.
    const Case cases[] = {
        {BreathStage::idle(), false, false},          {BreathStage::ready(false), false, true},
        {BreathStage::ready(false), true, false},     {BreathStage::breathing(0), true, true},
        {BreathStage::done("좋아"), false, true},      {BreathStage::done("좋아"), true, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BreathView::animates(c.stage, c.reduceMotion), c.animates)
            << int(c.stage.kind) << " reduce " << c.reduceMotion;
    }
}

TEST(BreathView, RendersFiveCardsPerAppearanceLightFirst) {
    ViewFixture f;
    testsupport::TempFolder folder("breath-render");
    BreathView::render(folder.path());

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
        const QImage picture(QString::fromStdString(entry.path().string()));
        // 300 points of card and 14 of margin on each side, at two pixels a point; the scene
        // alone is 230 points high.
        EXPECT_EQ(picture.width(), 656) << names.back();
        EXPECT_GT(picture.height(), 2 * (230 + 28 + 24)) << names.back();
    }
    // directory_iterator gives no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expected = {
        "breath-done-dark.png",       "breath-done-light.png",      "breath-dusk-dark.png",
        "breath-dusk-light.png",      "breath-lateOffice-dark.png", "breath-lateOffice-light.png",
        "breath-offer-dark.png",      "breath-offer-light.png",     "breath-rainForest-dark.png",
        "breath-rainForest-light.png",
    };
    EXPECT_EQ(names, expected);
    // This is the program's store, not f.store: after drawing three scenes, the render must leave
    // dusk as the saved one.
    EXPECT_EQ(AppDefaults::store()->string("breath.scene"), "dusk");
}

TEST(BreathView, ARenderStopsAtThePictureItCannotWrite) {
    ViewFixture f;
    testsupport::TempFolder folder("breath-render");
    const auto blocked = folder.path() / "file";
    // The temporary stream closes at the end of this statement, so the file exists before the
    // render starts. A path below a regular file cannot be written, and the failure must come out
    // as an exception. A filesystem_error would pass too, as it derives from system_error.
    std::ofstream(blocked) << "not a folder";
    EXPECT_THROW(BreathView::render(blocked), std::system_error);
}

}  // namespace
}  // namespace kettlemoor
