/*
 * Follows trouble with saving the settings from the store's signals to the speech bubbles: a
 * failure shows a notice, and a save that works again takes it back, shown or waiting. The fixture
 * connects the two with watchSaves. The signals are shared by the whole process, so a test raises
 * them directly and then advances the manual queue to let the watcher's work run.
 */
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
        // The settings store is global, so the old one is kept and put back afterwards; otherwise
        // later tests would go on using this one.
        previous = AppDefaults::store();
        AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
        watching = SettingsNotice::watchSaves(bubbles, queue);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, the bubbles before the subscription, so the
        // watch is given up here while the bubbles it was given still exist.
        watching = {};
        AppDefaults::setStore(previous);
    }

    // A store's run of failed saves, as the store raises it: once, on the thread that wrote.
    void saveFails() {
        platform::FileSettingsStore::saveFailed()(
            platform::SettingsTrouble{platform::SettingsTrouble::Kind::notKept, "/home/u/.config/Kettlemoor/Kettlemoor.plist"});
        queue.advance(std::chrono::milliseconds(1));
    }
    // A signal of the settings stores as a store raises it, on the thread that wrote, and what the
    // main queue makes of it.
    void raise(const platform::Signal<const platform::SettingsTrouble&>& signal, const platform::SettingsTrouble& trouble) {
        signal(trouble);
        queue.advance(std::chrono::milliseconds(1));
    }
    std::optional<std::string> shownText() const {
        return bubbles.current() ? std::optional(bubbles.current()->text) : std::nullopt;
    }
    // Repeated failures have the same text, so only the id tells a new bubble from one left
    // standing.
    std::optional<std::uint64_t> shownID() const {
        return bubbles.current() ? std::optional(bubbles.current()->id) : std::nullopt;
    }

    std::shared_ptr<platform::SettingsStore> previous;
    platform::ManualQueue queue;
    platform::Subscription watching;
    bool muted = true;  // the notice shows even while the character is muted
    // Stays below queue and muted, since it is built on the first and reads the second.
    SpeechBubbleCenter bubbles{queue, [this] { return muted; }, [] { return false; }};
};

TEST_F(Notices, ASaveThatFailsAgainAfterOneThatWorkedIsToldAgainOnScreen) {
    const std::string notice = SettingsNotice::line(
        {platform::SettingsTrouble::Kind::notKept, "/home/u/.config/Kettlemoor/Kettlemoor.plist"});
    std::vector<std::uint64_t> shown;
    // The second failure a minute after the first, the third well past the bubble's ten minutes.
    for (const double later : {0.0, 60.0, 700.0}) {
        // The waits add up, so the failures come about 0, 60 and 760 seconds after the start.
        queue.advance(std::chrono::duration<double>(later));
        // Clears the notice of the round before, so whatever is shown next must come from the new
        // failure.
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

TEST_F(Notices, ASaveThatWorksAgainTakesBackTheNoticeOfItsFailuresShownOrWaitingAndNoOther) {
    using Kind = platform::SettingsTrouble::Kind;
    const std::filesystem::path folder = "/home/u/.config/Kettlemoor";
    struct Case {
        const char* name;
        platform::SettingsTrouble trouble;
        bool toldAtStart;  // else by the store's first failed save
    };
    // The last row names the folder and not the file, and is told directly instead of through the
    // failure signal.
    const Case cases[] = {
        {"a file that cannot be written", {Kind::notKept, folder / "Kettlemoor.plist"}, false},
        {"settings too big for the file", {Kind::tooBig, folder / "Kettlemoor.plist"}, false},
        {"a folder found read-only at the start", {Kind::notKept, folder}, true},
    };
    // Another loss, of the same file, which no save ends.
    const std::string other = SettingsNotice::line({Kind::keptAside, folder / "Kettlemoor.plist.unreadable"});
    const auto& failed = platform::FileSettingsStore::saveFailed();
    const auto& saved = platform::FileSettingsStore::savedAgain();
    for (const auto& c : cases) {
        const std::string notice = SettingsNotice::line(c.trouble);
        const auto tell = [&] {
            // A failed assertion leaves only this lambda; the test goes on with the checks after
            // the call.
            if (c.toldAtStart) ASSERT_TRUE(SettingsNotice::tell(c.trouble, bubbles)) << c.name;
            else raise(failed, c.trouble);
        };
        // The two rounds differ in which loss is said first: the first one is shown and the second
        // waits behind it.
        for (const bool waiting : {false, true}) {
            const std::string when = std::string(c.name) + (waiting ? ", waiting behind another loss" : ", shown");
            if (waiting) {
                ASSERT_TRUE(bubbles.say(other, SpeechSource::system, SpeechOptions::lossNotice())) << when;
            }
            tell();
            if (!waiting) {
                ASSERT_EQ(shownText(), notice) << when;
                ASSERT_TRUE(bubbles.say(other, SpeechSource::system, SpeechOptions::lossNotice())) << when;
            }
            ASSERT_EQ(shownText(), waiting ? other : notice) << when;
            // If the notice is on screen, the other loss moves up into its place; if it is
            // waiting, the screen does not change.
            raise(saved, c.trouble);
            EXPECT_EQ(shownText(), other) << when << ": the other loss is still told";
            // With the other loss gone, a notice still in the queue would come up now, so an empty
            // screen proves it was removed.
            bubbles.dismiss();
            EXPECT_EQ(shownText(), std::nullopt) << when << ": the notice was taken back";
        }
        // Failing again after that is news, told again.
        raise(failed, {c.trouble.kind, folder / "Kettlemoor.plist"});
        EXPECT_TRUE(shownText()) << c.name << ": a later failure was not told";
        // All rows share the fixture's bubbles, so the next one must start with none.
        bubbles.dismiss();
    }
}

}  // namespace
