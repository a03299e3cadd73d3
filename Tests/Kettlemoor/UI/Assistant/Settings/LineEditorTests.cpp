/*
 * Checks how a reminder line goes from typed draft to saved setting in LineEditor. An edit changes
 * just the draft, and a commit cleans the text, checks its placeholders and then writes, removes
 * or refuses the line in the assistant settings. Most tests call those steps directly and compare
 * the draft, the stored map and the rendered labels. The last one sends real key and focus events
 * to Qt fields to show which user actions count as a commit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "../../Components/SheetHost.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/HostWidget.hpp"
#include "Kettlemoor/UI/Assistant/Settings/LineEditor.hpp"
#include "SettingsPageFixture.hpp"
#include "Support/HostLabels.hpp"

namespace kettlemoor {
namespace {

using settingspage::PageWorld;

// Slots are counted from 1 here, so slot(4) is the entry at index 3.
LineOverrides::Slot slot(std::size_t number) { return LineOverrides::slots().at(number - 1); }

struct Lines : ::testing::Test, PageWorld {
    LineEditor editor{state};

    std::vector<std::string> labels(const LineOverrides::Slot& s) {
        sheettest::SheetHost page([this, s] { return editor.row(s); });
        return hostlabels::labels(page.host);
    }
    // What the user types into a field and is done with.
    void enter(const LineOverrides::Slot& s, std::string text) {
        editor.edit(s, std::move(text));
        editor.commit(s);
    }
    bool rowShows(const LineOverrides::Slot& s, const std::string& label) {
        const auto all = labels(s);
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    // An empty result means the map has no entry for the slot, which differs from an entry holding
    // an empty string.
    std::optional<std::string> saved(const LineOverrides::Slot& s) {
        const auto& lines = assistant.lines.get();
        const auto found = lines.find(s.id);
        if (found == lines.end()) return std::nullopt;
        return found->second;
    }
};

TEST_F(Lines, ALineIsSavedCleanedAndOnlyWithThePlaceholdersItsSlotFills) {
    // 60 letters, a space and 39 more make 100 characters. The cut at 80 keeps the first 60, the
    // space and 19 of the rest.
    const std::string hundred = std::string(60, 'a') + " " + std::string(39, 'b');
    struct Case {
        const char* name;
        std::size_t slot;
        std::string typed;
        std::optional<std::string> saved;
        std::string message;
    };
    // An empty message means no label is checked for that row. In the second row {배터리} is allowed,
    // and of the two unknown names the message gives just the first. Braces with a space inside do
    // not count as a placeholder and are saved as text.
    const Case cases[] = {
        {"allowed placeholders", 4, "{분}분 뒤 {제목}!", "{분}분 뒤 {제목}!", "{분} {제목} 쓸 수 있어요"},
        {"an unknown one", 1, "{배터리}% {시간} {날짜}", std::nullopt, "모르는 자리표시예요: {시간}"},
        {"none allowed", 2, "{배터리} 뜨거워", std::nullopt, "모르는 자리표시예요: {배터리}"},
        {"braces around a phrase are text", 1, "{배터리 잔량} 부족", "{배터리 잔량} 부족", "{배터리} 쓸 수 있어요"},
        {"a line break folds", 6, "좋은\n아침  ", "좋은 아침", ""},
        {"longer than 80 characters", 6, hundred, std::string(60, 'a') + " " + std::string(19, 'b'), ""},
    };
    for (const auto& c : cases) {
        // Each row gets its own world, because slots 1 and 6 occur twice and an earlier saved line
        // or draft would otherwise carry over.
        PageWorld world;
        LineEditor lines(world.state);
        const auto s = slot(c.slot);
        lines.edit(s, c.typed);
        lines.commit(s);
        const auto& stored = world.assistant.lines.get();
        EXPECT_EQ(stored.contains(s.id) ? std::optional(stored.at(s.id)) : std::nullopt, c.saved) << c.name;
        // Cleaning applies to the stored copy alone: the folded row stores "좋은 아침" while the field
        // still holds the line break and trailing spaces.
        EXPECT_EQ(lines.shown(s), c.typed) << c.name << ": the field keeps what was typed";
        if (!c.message.empty()) {
            sheettest::SheetHost page([&] { return lines.row(s); });
            const auto all = hostlabels::labels(page.host);
            EXPECT_NE(std::find(all.begin(), all.end(), c.message), all.end()) << c.name;
        }
    }
}

TEST_F(Lines, AnUnknownPlaceholderKeepsTheLineSavedBefore) {
    const auto battery = slot(1);
    enter(battery, "{배터리}% 남았어");
    // {시간} is unknown to this slot, so the whole commit is refused and the earlier line is not
    // overwritten.
    enter(battery, "{배터리}% {시간}");
    EXPECT_EQ(saved(battery), "{배터리}% 남았어");
}

TEST_F(Lines, ClearingOrResettingRemovesTheSavedLine) {
    const auto lunch = slot(7);
    EXPECT_FALSE(rowShows(lunch, "기본값"));
    enter(lunch, "밥 먹자");
    EXPECT_TRUE(rowShows(lunch, "기본값"));
    // Spaces clean down to nothing, and that removes the entry instead of storing an empty line.
    enter(lunch, "   ");
    EXPECT_EQ(saved(lunch), std::nullopt);
    enter(lunch, "");
    EXPECT_FALSE(rowShows(lunch, "기본값"));

    const auto battery = slot(1);
    enter(battery, "{배터리}");
    enter(battery, "{시간}");
    // The slot now holds both a saved line and a refused draft. Reset must drop the two together,
    // and the message about {시간} goes with the draft.
    editor.reset(battery);
    EXPECT_EQ(saved(battery), std::nullopt);
    EXPECT_EQ(editor.shown(battery), "");
    EXPECT_FALSE(rowShows(battery, "모르는 자리표시예요: {시간}"));
}

TEST_F(Lines, TheLabelCountsSavedLinesNotDrafts) {
    const auto label = [this] {
        sheettest::SheetHost page([this] { return editor.label(); });
        return hostlabels::labels(page.host);
    };
    EXPECT_EQ(label(), std::vector<std::string>{"대사 고치기"});
    enter(slot(2), "덥다");
    enter(slot(1), "{시간}");
    // Of the three slots just slot 2 counts: slot 1 was refused for its placeholder, and this one
    // was never committed.
    editor.edit(slot(3), "아직 쓰는 중");
    EXPECT_EQ(label(), (std::vector<std::string>{"대사 고치기", "고친 대사 1개"}));
}

// In the page on screen: what is typed stays a draft, so a half-typed line such as "{제" is never
// said; Return saves the line, and so does leaving the field for another. The saved lines are
// what the settings hold at the next start.
TEST_F(Lines, AFieldSavesItsLineOnlyOnceTheUserIsDoneWithIt) {
    qtTestApp();
    viewkit::HostWidget page([this] { return editor.content(); }, {}, &queue);
    page.host().observe(state->changed);
    page.resize(400, 1600);
    page.show();
    // Qt gives keyboard focus to a widget only inside the active window. Without this, moving
    // between the fields would raise no focus change, and leaving a field could not be tested.
    QApplication::setActiveWindow(&page);
    const auto reminder = slot(4), morning = slot(6);
    // Fields are looked up by the slot's id. The cast gives null for a missing editor or one of
    // another type, hence the asserts before use.
    auto* first = qobject_cast<QLineEdit*>(page.editor("line." + reminder.id));
    auto* second = qobject_cast<QLineEdit*>(page.editor("line." + morning.id));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const auto type = [](QLineEdit& field, const char* text) {
        for (QChar c : QString::fromUtf8(text)) {
            // The key code is 0 because QLineEdit inserts the text carried by the event. Each
            // event brings one character, as typing would.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(&field, &press);
        }
    };

    first->setFocus();
    type(*first, "{분}분 뒤 {제");
    // Runs the work queued by the edits before checking, so a delayed save or a rebuild that lost
    // the typed text would show here.
    queue.runPending();
    EXPECT_EQ(saved(reminder), std::nullopt) << "a half-typed line";
    EXPECT_EQ(first->text(), QString::fromUtf8("{분}분 뒤 {제"));
    type(*first, "목}!");
    queue.runPending();
    EXPECT_EQ(saved(reminder), std::nullopt);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(first, &enter);
    EXPECT_EQ(saved(reminder), "{분}분 뒤 {제목}!");

    second->setFocus();
    type(*second, "좋은 아침");
    queue.runPending();
    EXPECT_EQ(saved(morning), std::nullopt);
    // No Return is sent to the second field, so losing focus is the one thing that can save its
    // line.
    first->setFocus();  // the second field is left
    queue.runPending();
    EXPECT_EQ(saved(morning), "좋은 아침");
    EXPECT_EQ(first->text(), QString::fromUtf8("{분}분 뒤 {제목}!"));

    const AssistantSettings restarted{store, phoneKeyring};
    EXPECT_EQ(restarted.lines.get(), (std::map<std::string, std::string>{{reminder.id, "{분}분 뒤 {제목}!"},
                                                                         {morning.id, "좋은 아침"}}));
}

}  // namespace
}  // namespace kettlemoor
