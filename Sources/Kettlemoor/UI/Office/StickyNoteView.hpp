#pragma once

#include "Kettlemoor/App/Office/StickyNote.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// How one sticky note looks on the desktop: the band along its top (fold mark, the five colour
// dots with its own ringed, the tear-off bin) over the paper with its text. A folded note is its
// band alone.
class StickyNoteView {
public:
    static constexpr double width = 220;
    static constexpr double height = 180;
    static constexpr double bandHeight = 26;

    explicit StickyNoteView(StickyNote note) : note_(std::move(note)) {}

    // The paper of a colour; a little deeper in the dark appearance, so it does not glare.
    static viewkit::Color paper(StickyColor color);

    viewkit::View body() const;

private:
    viewkit::View band() const;

    StickyNote note_;
};

}  // namespace kettlemoor
