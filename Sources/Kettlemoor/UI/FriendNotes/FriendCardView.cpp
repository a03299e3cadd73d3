/*
 * Turns a card and the viewer's day key into a view tree. body() first decides whether the note
 * still counts, and the line, fortune and lunch all follow from that one decision, so an outdated
 * note blanks them together while the name and status stay. Missing values reach row() as an empty
 * optional, which selects the placeholder text.
 */
#include "Kettlemoor/UI/FriendNotes/FriendCardView.hpp"

#include <algorithm>

#include "Kettlemoor/Services/Draws/Fortune.hpp"
#include "Kettlemoor/Services/Draws/LunchMenu.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

View statusChip(OfficeStatus status) {
    return Text(std::string(emoji(status)) + " " + label(status))
        .font(Font::system(10))
        .padding(Edges::horizontal, 7)
        .padding(Edges::vertical, 2)
        .background(Capsule().fill(Color::primary.opacity(0.08)));
}

// The fortune is clamped while still 64 bits wide, before the cast to int, so a huge number cannot
// wrap: 7 is read as 1 and -3 as 0. The note's own day picks the reading, not the viewer's, so a
// note from a neighbouring day keeps its text.
std::string fortuneText(const FriendNote& note) {
    const auto reading = Fortune::reading(note.day, int(std::clamp<std::int64_t>(note.fortune, 0, 1)));
    std::string stars;
    for (int i = 0; i < reading.stars; ++i) stars += "★";
    return stars + " " + reading.headline;
}

}  // namespace

// Fixed widths for symbol and title make the values of both rows start at the same x: 14 + 6 + 52
// + 6 = 78 points in. With the card's padding taken off, 260 - 28 = 232, that leaves 154 points
// for the value.
View FriendCardView::row(std::string_view symbol, std::string_view title, const std::optional<std::string>& value) {
    // The views have no baseline alignment; texts of one size share their top.
    return HStack(6, Alignment::top,
                  {Symbol(symbol).font(Font::system(11)).foregroundColor(Color::secondary).frame(14, std::nullopt),
                   Text(title).font(Font::system(11, FontWeight::semibold)).frame(52, std::nullopt, Alignment::leading),
                   value ? Text(*value).font(Font::system(11)).foregroundColor(Color::primary).fixedSize(false, true)
                         : Text(L("아직 몰라요")).font(Font::system(11)).foregroundColor(Color::secondary)});
}

View FriendCardView::body() const {
    const bool counts = card.note && FriendNote::current(card.note->day, today);
    // Points into card, so it is good only while this call runs; null stands for both a missing
    // and an outdated note.
    const FriendNote* note = counts ? &*card.note : nullptr;
    const std::optional<std::string> lunch =
        note && note->lunch ? std::optional(LunchMenu::shownName(*note->lunch)) : std::nullopt;

    // The status is dereferenced inside the lambda because a plain argument would be evaluated
    // even when there is no status.
    const View header = HStack(8, Alignment::center,
                               {Text(card.name).font(Font::system(15, FontWeight::bold)).lineLimit(1), Spacer(0),
                                when(card.status.has_value(), [&] { return statusChip(*card.status); })});
    const View line = note && note->line
                          ? Text("“" + *note->line + "”")
                                .font(Font::system(12, FontWeight::medium))
                                .foregroundColor(Color::primary)
                                .fixedSize(false, true)
                          : Text(L("오늘 한마디가 아직 없어요"))
                                .font(Font::system(12))
                                .foregroundColor(Color::secondary)
                                .fixedSize(false, true);
    // Padding comes before the frame, so the 14 points on each side lie within the 260 and do not
    // widen the card.
    return VStack(8, Alignment::leading,
                  {header.id("card.header"), line.id("card.line"), Divider(),
                   row("sparkles", L("오늘 운세"), note ? std::optional(fortuneText(*note)) : std::nullopt)
                       .id("card.fortune"),
                   row("fork.knife", L("오늘 점심"), lunch).id("card.lunch")})
        .padding(14)
        .frame(width, std::nullopt, Alignment::leading)
        .accessibilityElement();
}

}  // namespace kettlemoor
