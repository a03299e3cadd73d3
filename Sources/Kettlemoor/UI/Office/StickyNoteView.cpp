/*
 * Draws a note as a band over a sheet, and whether actions were given decides between two modes.
 * With them the band's marks are buttons, the band drags, and the sheet is an empty spacer under
 * the window's editor. Without them the marks are plain drawings and writing() puts the text on
 * the sheet. The sizes, ink and placeholder are shared with the window, so the editor's text
 * matches the drawn one.
 */
#include "Kettlemoor/UI/Office/StickyNoteView.hpp"

#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

// The writing keeps to dark ink on every paper, in both appearances.
const Color kInk = Color::hex("#3B3427");

}  // namespace

// Each pair gives the light appearance first and the dark one second.
Color StickyNoteView::paper(StickyColor color) {
    switch (color) {
        case StickyColor::lemon: return Color::dynamic(Color::hex("#FFF1A8"), Color::hex("#E9D77E"));
        case StickyColor::peach: return Color::dynamic(Color::hex("#FFD6C2"), Color::hex("#E8B49B"));
        case StickyColor::mint: return Color::dynamic(Color::hex("#CDEFD8"), Color::hex("#A5D3B5"));
        case StickyColor::sky: return Color::dynamic(Color::hex("#CFE5FA"), Color::hex("#A6C6E6"));
        case StickyColor::lilac: return Color::dynamic(Color::hex("#E3D6F7"), Color::hex("#C3B0E3"));
    }
    // Reached only by a value outside the five named colours.
    return Color::white;
}

View StickyNoteView::band() const {
    // On the desktop each mark is a button; in a picture it is only drawn.
    const auto control = [this](View mark, std::function<void()> action) -> View {
        // Without actions the callback is dropped unused, so the empty functions passed below are
        // never called.
        if (!actions_) return mark;
        return Button(std::move(mark), std::move(action), ButtonStyles::plain);
    };
    std::vector<View> dots;
    // The dots come from the enum itself, so a colour added to it gets a dot here without further
    // change, though paper() needs its own case for it.
    for (const auto color : tessel::allCases<StickyColor>()) {
        // The note's own colour gets a ring 2 wide at 0.8 opacity, the others 1 wide at 0.25. The
        // callback holds a copy of recolor, not a pointer to this view, so it may outlive it.
        dots.push_back(control(Circle()
                                   .fill(paper(color))
                                   .overlay(Circle().strokeBorder(kInk.opacity(color == note_.color ? 0.8 : 0.25),
                                                                  color == note_.color ? 2 : 1))
                                   .frame(11, 11),
                               [recolor = actions_ ? actions_->recolor : nullptr, color] { recolor(color); }));
    }
    const View strip = HStack(6, Alignment::center,
                              {control(Text(note_.folded ? "▸" : "▾").font(Font::system(12, FontWeight::bold)),
                                       actions_ ? actions_->fold : nullptr),
                               Spacer(), HStack(4, Alignment::center, std::move(dots)),
                               control(Symbol("trash").font(Font::system(12)), actions_ ? actions_->tear : nullptr)})
                           .foregroundColor(kInk.opacity(0.7))
                           .padding(Edges::horizontal, 8)
                           .frame(width, bandHeight)
                           .background(Rectangle().fill(kInk.opacity(0.08)));
    // The whole strip is wrapped, so the note can be dragged by any part of the band that does not
    // take the press itself.
    return (actions_ ? actions_->drag.wrap(strip) : strip).id("sticky.band");
}

View StickyNoteView::writing() const {
    // Only an empty text shows the placeholder, at 0.4 opacity; a text of spaces is drawn as it
    // is. The window's editor fades its placeholder by the same amount.
    const bool blank = note_.text.empty();
    return Text(blank ? placeholder() : note_.text)
        .font(Font::system(fontSize))
        .foregroundColor(blank ? kInk.opacity(0.4) : kInk)
        .padding(10)
        .frame(FrameLimits().maxWidth(infinity).maxHeight(infinity).alignment(Alignment::topLeading))
        .id("sticky.text");
}

std::string StickyNoteView::placeholder() { return tessel::L("여기에 메모를 적어요"); }

// The ink is one fixed colour, so the appearance passed here makes no difference.
QColor StickyNoteView::ink() { return kInk.resolve(viewkit::Appearance::light); }

// The frame is 26 high when folded and 180 when open, which leaves 154 for the sheet. Alignment to
// the top keeps the band in place in both.
View StickyNoteView::body() const {
    // On the desktop the note's editor writes on the paper.
    const View sheet = actions_ ? View(Spacer()) : writing();
    return VStack(0, {band(), when(!note_.folded, sheet)})
        .frame(width, note_.folded ? bandHeight : height, Alignment::top)
        .background(Rectangle().fill(paper(note_.color)))
        .clipShape(RoundedRectangle(6))
        .shadow(Color::black.opacity(0.18), 4, 0, 2);
}

}  // namespace kettlemoor
