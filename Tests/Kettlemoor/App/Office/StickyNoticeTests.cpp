#include <gtest/gtest.h>

#include "Kettlemoor/App/Office/StickyNotice.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Platform/ManualQueue.hpp"

using namespace kettlemoor;

namespace {

using Kind = StickyStore::Trouble::Kind;

// Each thing the notes store could not keep is said on screen, naming the file it is about (for a
// file set aside, the copy the notes are in), even while the character is muted, and stays.
TEST(StickyNotice, EachLossIsToldOnScreenWithTheFileItNames) {
    platform::ManualQueue queue;
    SpeechBubbleCenter bubbles{queue, [] { return true; }, [] { return false; }};
    const struct {
        StickyStore::Trouble trouble;
        std::string saying;
    } cases[] = {
        {{Kind::setAside, "/home/u/.local/share/Kettlemoor/StickyNotes.json.broken-2"}, "옮겨 두었어요"},
        {{Kind::unreadable, "/home/u/.local/share/Kettlemoor/StickyNotes.json"}, "보여 줄 수 없어요"},
        {{Kind::notSaved, "/home/u/.local/share/Kettlemoor/StickyNotes.json"}, "앱을 끄면 사라져요"},
    };
    for (const auto& c : cases) {
        bubbles.dismiss();
        ASSERT_TRUE(StickyNotice::tell(c.trouble, bubbles)) << c.saying;
        ASSERT_TRUE(bubbles.current()) << c.saying;
        const std::string& text = bubbles.current()->text;
        EXPECT_NE(text.find(c.trouble.where.string()), std::string::npos) << text;
        EXPECT_NE(text.find(c.saying), std::string::npos) << text;
        EXPECT_TRUE(bubbles.current()->loss) << "a loss stays until the user closes it";
    }
}

// Once the disk takes the notes again, the notice that they cannot be saved goes, and the next
// loss waiting behind it comes up; a loss of another kind stays.
TEST(StickyNotice, TheNoticeOfRefusedSavesGoesOnceTheyWorkAgain) {
    platform::ManualQueue queue;
    SpeechBubbleCenter bubbles{queue, [] { return false; }, [] { return false; }};
    const StickyStore::Trouble refused{Kind::notSaved, "/home/u/.local/share/Kettlemoor/StickyNotes.json"};
    const StickyStore::Trouble setAside{Kind::setAside, "/home/u/.local/share/Kettlemoor/StickyNotes.json.broken"};
    ASSERT_TRUE(StickyNotice::tell(refused, bubbles));
    ASSERT_TRUE(StickyNotice::tell(setAside, bubbles));
    StickyNotice::withdraw(refused, bubbles);
    ASSERT_TRUE(bubbles.current());
    EXPECT_EQ(bubbles.current()->text, StickyNotice::line(setAside));
    StickyNotice::withdraw(refused, bubbles);
    EXPECT_TRUE(bubbles.current()) << "the notes set aside are still to be told";
}

}  // namespace
