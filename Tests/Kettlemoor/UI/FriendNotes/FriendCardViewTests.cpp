/*
 * Renders friend cards in a host with a fixed day and checks what they say and how large they
 * become. The text checks read the label of the card's single accessibility element and search it
 * for parts that must or must not be there. The size checks compare the fitting size of a short
 * card with that of a long one.
 */
#include <gtest/gtest.h>

#include <string>

#include "Kettlemoor/Services/Draws/Fortune.hpp"
#include "Kettlemoor/UI/FriendNotes/FriendCardView.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

// The day is handed to the view, so which notes count as current does not depend on the clock.
constexpr const char* kToday = "2025-06-15";

// The card's one accessibility element reads its texts in order.
std::string readCard(const FriendCard& card) {
    qtTestApp();
    // The host's builder refers to this view, so the view is declared first and outlives the host.
    const FriendCardView view{card, kToday};
    viewkit::ViewHost host([&] { return view.body(); });
    host.setSize({400, 700});
    host.rebuild();
    const auto items = host.accessibleItems();
    // The marker holds none of the texts the cases look for, so a card with several elements or
    // none fails its case.
    return items.size() == 1 ? items[0].info.label : "(not one element)";
}

std::string fortune(const char* day, int draw) {
    // The reading belongs to the day of the note and not to today: a note from the 14th is
    // expected to show the 14th's fortune when read on the 15th.
    const auto reading = Fortune::reading(day, draw);
    std::string stars;
    for (int i = 0; i < reading.stars; ++i) stars += "★";
    return stars + " " + reading.headline;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search resumes one byte after each hit, and npos ends the loop, so a text without the
    // part counts 0.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

}  // namespace

TEST(FriendCardView, ShowsTheNoteOnlyWhileItIsCurrent) {
    struct Case {
        const char* name;
        FriendCard card;
        std::vector<std::string> shows;
        std::size_t unknownRows;  // rows that read "아직 몰라요"
        bool noLine;
    };
    // With today at the 15th, notes from the 14th, 15th and 16th are shown, and one from the 13th
    // is not. A day that is no real date counts as stale too. The two rows that can be unknown are
    // fortune and lunch; a missing line has its own message, which is why noLine is separate.
    const Case cases[] = {
        {"offline with a current note",
         {"nabi", std::nullopt, FriendNote{"2025-06-14", "칼퇴 각", 1, "김치찌개"}},
         {"nabi", "“칼퇴 각”", fortune("2025-06-14", 1), "김치찌개"},
         0, false},
        {"online without a note", {"콩이", OfficeStatus::working, std::nullopt}, {"콩이", "💻 근무 중"}, 2, true},
        {"a note two days old", {"콩이", OfficeStatus::pretendOff, FriendNote{"2025-06-13", "옛말", 1, "국수"}},
         {"🫥 퇴근한 척"}, 2, true},
        {"a note of month 13", {"콩이", std::nullopt, FriendNote{"2025-13-15", "이상한 날", 0, {}}}, {}, 2, true},
        {"a line without a lunch", {"nabi", OfficeStatus::off, FriendNote{"2025-06-16", "안녕", 0, {}}},
         {"🌙 퇴근", "“안녕”", fortune("2025-06-16", 0)}, 1, false},
        {"a note without a line", {"nabi", std::nullopt, FriendNote{kToday, {}, 0, "라멘"}},
         {fortune(kToday, 0), "라멘"}, 0, true},
    };
    for (const auto& c : cases) {
        const std::string text = readCard(c.card);
        for (const auto& part : c.shows) EXPECT_NE(text.find(part), std::string::npos) << c.name << ": " << part << " in " << text;
        EXPECT_EQ(occurrences(text, "아직 몰라요"), c.unknownRows) << c.name << ": " << text;
        EXPECT_EQ(text.find("오늘 한마디가 아직 없어요") != std::string::npos, c.noLine) << c.name << ": " << text;
        EXPECT_EQ(text.find("“") == std::string::npos, c.noLine) << c.name;
        // These conditions pick out the cases whose note is present but stale. The note that
        // merely lacks a line has no unknown rows and is skipped.
        if (c.card.note && c.noLine && c.unknownRows == 2) {
            EXPECT_EQ(text.find(c.card.note->line.value_or("-")), std::string::npos) << c.name << ": a stale line stays hidden";
        }
        // Both ways of being off work contain "퇴근", so two words cover the statuses used here. The
        // line "칼퇴 각" does not contain it, so the offline friend's note is not mistaken for a
        // status.
        EXPECT_EQ(text.find("근무 중") != std::string::npos || text.find("퇴근") != std::string::npos,
                  c.card.status.has_value())
            << c.name;
    }
}

TEST(FriendCardView, IsTwoHundredSixtyWideAndGrowsForALongLine) {
    qtTestApp();
    const auto fitting = [](const FriendCard& card) {
        const FriendCardView view{card, kToday};
        viewkit::ViewHost host([&] { return view.body(); });
        // The host is wider than the card, so the measured width comes from the card and not from
        // the space offered.
        host.setSize({400, 700});
        host.rebuild();
        return host.fittingSize();
    };
    // Day, draw and lunch are the same in both cards, so the difference in height comes from the
    // name and the line.
    const QSizeF shortCard = fitting({"nabi", std::nullopt, FriendNote{kToday, "짧은 말", 0, {}}});
    const QSizeF longCard =
        fitting({std::string(60, 'W'), std::nullopt, FriendNote{kToday, std::string(40, 'W'), 0, {}}});
    EXPECT_EQ(shortCard.width(), FriendCardView::width);
    EXPECT_EQ(longCard.width(), FriendCardView::width) << "a long name stays on one line inside the card";
    EXPECT_GT(longCard.height(), shortCard.height() + 10) << "the long line wraps";
}
