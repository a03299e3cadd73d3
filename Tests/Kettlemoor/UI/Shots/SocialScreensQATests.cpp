/*
 * Runs the whole social screens render into a temporary folder and judges it by the files it
 * leaves, by the settings it wrote and by the state of the shared hub afterwards. SocialRender
 * prepares the ground: settings in memory, an emptied SocialBus and a fresh folder. One test
 * follows a full run, the other a run broken off by a picture that cannot be written.
 */
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Shots/SocialScreensQA.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"
#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// One render into a fresh folder over settings in memory, with the shared hub emptied first.
struct SocialRender {
    // Members are set up in this order before the constructor body runs, so the previous store is
    // already held in `before` when the body swaps in `suite`.
    testsupport::TempFolder root{"social-screens"};
    std::shared_ptr<platform::SettingsStore> before = AppDefaults::store();
    std::shared_ptr<platform::MemorySettingsStore> suite = std::make_shared<platform::MemorySettingsStore>();

    SocialRender() {
        qtTestApp();
        installLastingQueue();
        // Swapped in before the hub is touched, so whatever is saved through AppDefaults from here
        // on lands in `suite`.
        AppDefaults::setStore(suite);
        // The hub is one object for the whole process and the destructor does not reset it, so
        // each render has to start by clearing what an earlier test left.
        auto& bus = SocialBus::shared();
        bus.isOn.set(false);
        bus.friends.set({});
        bus.online.set({});
        bus.code.set(std::nullopt);
        // Differs from the restroom status expected after a full run, so that check shows the
        // render set it.
        bus.myStatus.set(OfficeStatus::working);
    }
    ~SocialRender() { AppDefaults::setStore(before); }

    // The pictures written, oldest first.
    std::vector<std::string> written() const {
        std::vector<std::string> names;
        for (const auto& file : fs::directory_iterator(root.path())) names.push_back(file.path().filename().string());
        // A directory listing comes in no particular order; the write times are what carry the
        // order of drawing.
        std::ranges::stable_sort(names, [&](const auto& a, const auto& b) {
            return fs::last_write_time(root.path() / a) < fs::last_write_time(root.path() / b);
        });
        return names;
    }
    // A missing or unreadable file gives a null image of size 0 x 0 rather than an error.
    QImage picture(const std::string& name) const {
        return QImage(QString::fromStdString((root.path() / name).string()));
    }
};

// Light comes before dark for each screen: "room" gives social-room-light.png, then
// social-room-dark.png.
std::vector<std::string> pairs(const std::vector<std::string>& screens) {
    std::vector<std::string> names;
    for (const auto& screen : screens) {
        names.push_back("social-" + screen + "-light.png");
        names.push_back("social-" + screen + "-dark.png");
    }
    return names;
}

TEST(SocialScreensQA, DrawsEveryScreenLightThenDarkAndClearsTheHub) {
    SocialRender render;
    SocialScreensQA::render(render.root.path());

    const std::vector<std::string> screens{"plugins-closed", "plugins-open",  "wardrobe",         "nearby-off",
                                           "nearby-on",      "walkie",        "remote",           "office-settings",
                                           "office-board",   "chat",          "office-gathering", "office-party",
                                           "room"};
    // Thirteen screens make 26 files. It stops the test on a mismatch, because everything below
    // loads these files by name.
    ASSERT_EQ(render.written(), pairs(screens));
    for (const auto& screen : screens) {
        const QImage light = render.picture("social-" + screen + "-light.png");
        const QImage dark = render.picture("social-" + screen + "-dark.png");
        EXPECT_EQ(light.size(), dark.size()) << screen << ": both appearances show the same state";
        // A pixel close to the corner stands for the page's ground, which must be brighter in the
        // light picture.
        EXPECT_GT(qGray(light.pixel(2, 2)), qGray(dark.pixel(2, 2))) << screen;
    }
    EXPECT_GT(render.picture("social-nearby-on-light.png").height(),
              render.picture("social-nearby-off-light.png").height())
        << "switched on, the page shows the name, the code and the sample friends";
    for (const char* part : {"walkie", "remote"}) {
        EXPECT_LT(render.picture("social-" + std::string(part) + "-light.png").height(),
                  render.picture("social-nearby-on-light.png").height())
            << part << ": only that feature's section, not the whole nearby page";
    }
    EXPECT_NE(render.picture("social-walkie-light.png"), render.picture("social-remote-light.png"));
    // Points plus 32 each way, at two pixels per point: 340 x 320 becomes 744 x 704 pixels.
    EXPECT_EQ(render.picture("social-chat-light.png").size(), QSize((340 + 32) * 2, (320 + 32) * 2));
    EXPECT_EQ(render.picture("social-room-light.png").width(), (420 + 32) * 2);
    EXPECT_EQ(render.picture("social-office-board-light.png").size(), QSize((360 + 32) * 2, (300 + 32) * 2));
    EXPECT_EQ(render.picture("social-office-party-light.png").size(), QSize((360 + 32) * 2, (300 + 32) * 2));
    EXPECT_EQ(render.picture("social-office-gathering-light.png").size(), QSize((360 + 32) * 2, (420 + 32) * 2));
    EXPECT_NE(render.picture("social-office-party-light.png"), render.picture("social-office-board-light.png"))
        << "two seats and the party instead of four";
    // No value at all, not merely the default number: the party's smaller capacity must not stay
    // behind in the settings.
    EXPECT_EQ(render.suite->value("office.capacity"), std::nullopt) << "the capacity goes back to its default";

    const auto& bus = SocialBus::shared();
    EXPECT_FALSE(bus.isOn.get());
    EXPECT_TRUE(bus.friends.get().empty());
    EXPECT_TRUE(bus.online.get().empty());
    EXPECT_EQ(bus.code.get(), std::nullopt);
    EXPECT_EQ(bus.myStatus.get(), OfficeStatus::restroom) << "the own status keeps its sample";
    // The stored switches stay true although the hub itself reads off by now, so clearing the hub
    // must not write back to the settings.
    for (const char* key : {"social.on", "social.voice", "social.remoteHelp", "office.on"}) {
        EXPECT_EQ(render.suite->boolean(key), true) << key << " lands in the render's own settings";
    }
    // By the end every plugin there is stands open, counted from the enum so that a new one is
    // included.
    EXPECT_EQ(PluginCenter::shared().open.get().size(), tessel::allCases<plugins::PluginID>().size());
}

TEST(SocialScreensQA, APictureThatCannotBeWrittenEndsTheRunAndKeepsWhatWasWritten) {
    SocialRender render;
    // A folder where the first wardrobe picture belongs: it cannot be written.
    fs::create_directory(render.root.path() / "social-wardrobe-light.png");

    EXPECT_THROW(SocialScreensQA::render(render.root.path()), std::system_error);

    // The blocking folder is listed along with the pictures, so it is taken out before comparing.
    auto files = render.written();
    std::erase(files, "social-wardrobe-light.png");
    // The wardrobe is the third screen, so just the four pictures of the first two exist.
    EXPECT_EQ(files, pairs({"plugins-closed", "plugins-open"}));
    // Unset rather than false: the key was not written at all.
    EXPECT_EQ(render.suite->boolean("social.on"), std::nullopt) << "nothing after the failed picture ran";
    EXPECT_TRUE(SocialBus::shared().friends.get().empty());
}

}  // namespace
}  // namespace kettlemoor
