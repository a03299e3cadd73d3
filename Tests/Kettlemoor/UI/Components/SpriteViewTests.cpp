/*
 * Checks how sprite views turn frames into pixels and step through them, and how long a holder
 * keeps its cache. The animation tests hand the view a manual queue and move its time with
 * advance, so the expected frame index can be worked out exactly. Remade pixels are counted
 * through a drawing callback, and cache reuse is seen by comparing the returned pointers.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/BarImage.hpp"
#include "Kettlemoor/UI/Components/AnimatedSpriteView.hpp"
#include "Kettlemoor/UI/Components/SpriteHolder.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"

namespace kettlemoor {
namespace {

using namespace std::chrono_literals;

// Every byte of frame i is i + 1, so three frames hold 1, 2 and 3 and no two are alike.
SpriteFrames frames(int count) {
    SpriteFrames list;
    for (int i = 0; i < count; ++i) {
        list.push_back(BarImage::image(tessel::Frame(34 * 20 * 4, static_cast<std::uint8_t>(i + 1)), 34, 20));
    }
    return list;
}

// The member order matters: the application must exist before a widget is built, and the view is
// given the queue by reference, so the queue is built before it and destroyed after it.
struct Shown {
    QApplication& app = qtTestApp();
    platform::ManualQueue queue;
    AnimatedSpriteView view{queue};
    Shown() {
        view.resize(34, 20);
        view.SpriteView::QWidget::show();
    }
};

TEST(AnimatedSpriteView, AdvancesOnTheQueueTimerWhileShown) {
    Shown s;
    const auto list = frames(3);
    s.view.play(list, 0.1, false);
    EXPECT_TRUE(s.view.animating());
    // Ticks fall at 0.1 s and 0.2 s, so 0.25 s takes the index from 0 to 2.
    s.queue.advance(0.25s);
    EXPECT_EQ(s.view.index(), 2);
    // The same frames and step keep the phase; another step keeps the frame shown.
    s.view.play(list, 0.1, true);
    EXPECT_EQ(s.view.index(), 2);
    EXPECT_FALSE(s.view.smooth());
    s.view.play(list, 0.2, false);
    EXPECT_EQ(s.view.index(), 2);
    // One step past the last of three frames wraps from 2 to 0.
    s.queue.advance(0.2s);
    EXPECT_EQ(s.view.index(), 0);
    s.view.hide();
    EXPECT_FALSE(s.view.animating());
}

TEST(AnimatedSpriteView, NeedsTwoFramesAndAStep) {
    Shown s;
    s.view.play(frames(1), 0.1, false);
    EXPECT_FALSE(s.view.animating());
    s.view.play(frames(2), 0, false);
    EXPECT_FALSE(s.view.animating());
    s.view.play({}, 0.1, false);
    s.view.showFrame(5);
    EXPECT_EQ(s.view.index(), 0);
    EXPECT_TRUE(s.view.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST(AnimatedSpriteView, StepFollowsTheLoadOnAGrid) {
    for (const auto pose : tessel::allCases<tessel::DogPose>()) {
        for (const double cpu : {0.0, 0.3, 0.9}) {
            const double step = AnimatedSpriteView::step(pose, cpu);
            EXPECT_GE(step, 0.04);
            // A whole step * 50 means a multiple of 0.02 s. Rounding to that grid moves a value by
            // at most 0.01, which the next check allows with a little room for floating point.
            EXPECT_NEAR(step * 50, std::round(step * 50), 1e-9);
            EXPECT_NEAR(step, tessel::FrameTiming::pose(pose, cpu), 0.0100001);
        }
    }
}

TEST(SpriteView, BitmapsAreMadeAtTheBackingScale) {
    const auto image = BarImage::image(tessel::Frame(34 * 20 * 4, 7), 34, 20);
    const auto bitmap = SpriteView::bitmap(*image, 2, Appearance::light, false);
    EXPECT_EQ(bitmap.size(), QSize(68, 40));
    EXPECT_EQ(bitmap.devicePixelRatio(), 2);
    EXPECT_TRUE(SpriteView::bitmap(*SpriteImage::bitmaps(0, 0, {}), 2, Appearance::light, true).isNull());
}

// The pixels are made ahead for one scale and appearance; a switch to dark or to a screen of
// another scale must make them again, or the old look stays on screen.
TEST(SpriteView, RemakesItsPixelsWhenTheAppearanceOrTheScreenChanges) {
    qtTestApp();
    std::vector<Appearance> drawnFor;
    // The callback runs once for each time the pixels are made, so the length of drawnFor counts
    // the remakes.
    const auto image = SpriteImage::drawn(34, 20, [&](int width, int height, Appearance appearance, Interpolation) {
        drawnFor.push_back(appearance);
        return *tessel::RGBAImage::blank(width, height);
    });
    SpriteView view;
    view.setFrames({image}, false);
    ASSERT_EQ(drawnFor, std::vector<Appearance>{Appearance::light});

    QPalette dark = view.palette();
    dark.setColor(QPalette::Window, Qt::black);
    view.setPalette(dark);
    ASSERT_EQ(drawnFor.size(), 2u);
    EXPECT_EQ(drawnFor.back(), Appearance::dark);

    // The event is sent by hand and handled before sendEvent returns. The view stays on its
    // screen, so the event alone must cause the third drawing.
    QEvent moved(QEvent::ScreenChangeInternal);
    QCoreApplication::sendEvent(&view, &moved);
    EXPECT_EQ(drawnFor.size(), 3u);
}

TEST(SpriteHolder, KeepsOneCacheUntilTheLookChanges) {
    auto store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    AppSettings settings(store, customs, std::nullopt);
    SpriteHolder holder;
    const auto first = holder.cache(settings);
    EXPECT_EQ(first->imageSize(), (PointSize{102, 60}));
    EXPECT_EQ(holder.cache(settings), first);
    settings.renderStyle.set(RenderStyle::illustration);
    const auto second = holder.cache(settings);
    EXPECT_NE(second, first);
    // The plugin center is shared by the whole process, so the set opened here is emptied again at
    // the end, or later tests would run with the wardrobe open.
    PluginCenter::shared().open.set({PluginID::wardrobe});
    settings.outfits.set({{"dog", Outfit{"crown", std::nullopt, std::nullopt, std::nullopt, std::nullopt}}});
    EXPECT_NE(holder.cache(settings), second);
    PluginCenter::shared().open.set({});
}

}  // namespace
}  // namespace kettlemoor
