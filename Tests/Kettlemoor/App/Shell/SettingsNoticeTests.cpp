#include <gtest/gtest.h>

#include "Kettlemoor/App/Shell/SettingsNotice.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/FileSettingsStore.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

using namespace kettlemoor;

namespace {

struct Notices : ::testing::Test {
    void SetUp() override {
        previous = AppDefaults::store();
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
        watching = SettingsNotice::watchSaves(bubbles, queue);
    }
    void TearDown() override {
        watching = {};
        AppDefaults::setStore(previous);
    }

    // A store's run of failed saves, as the store raises it: once, on the thread that wrote.
    void saveFails() {
        platform::FileSettingsStore::saveFailed()(
            platform::SettingsTrouble{platform::SettingsTrouble::Kind::notKept, "/home/u/.config/Kettlemoor/Kettlemoor.plist"});
        queue.advance(std::chrono::milliseconds(1));
    }
    std::optional<std::uint64_t> shownID() const {
        return bubbles.current() ? std::optional(bubbles.current()->id) : std::nullopt;
    }

    std::shared_ptr<platform::SettingsStore> previous;
    platform::ManualQueue queue;
    platform::Subscription watching;
    bool muted = true;  // the notice shows even while the character is muted
    SpeechBubbleCenter bubbles{queue, [this] { return muted; }, [] { return false; }};
};

TEST_F(Notices, ASaveThatFailsAgainAfterOneThatWorkedIsToldAgainOnScreen) {
    const std::string notice = SettingsNotice::line(
        {platform::SettingsTrouble::Kind::notKept, "/home/u/.config/Kettlemoor/Kettlemoor.plist"});
    std::vector<std::uint64_t> shown;
    // The second failure a minute after the first, the third well past the bubble's ten minutes.
    for (const double later : {0.0, 60.0, 700.0}) {
        queue.advance(std::chrono::duration<double>(later));
        bubbles.dismiss();
        saveFails();
        ASSERT_TRUE(shownID()) << "a failure " << later << " s later was not shown";
        EXPECT_EQ(bubbles.current()->text, notice);
        EXPECT_TRUE(bubbles.current()->loss) << "a loss stays until the user closes it";
        shown.push_back(*shownID());
    }
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
}

}  // namespace
