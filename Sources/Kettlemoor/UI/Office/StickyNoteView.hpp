#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QColor>

#include "Kettlemoor/App/Office/StickyNote.hpp"
#include "Kettlemoor/UI/Season/DragArea.hpp"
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
    static constexpr double fontSize = 13;

    // What the band does on the desktop: the fold mark folds, a dot recolours, the bin tears the
    // note off, and the band itself moves the note.
    struct Actions {
        std::function<void()> fold;
        std::function<void(StickyColor)> recolor;
        std::function<void()> tear;
        DragArea drag;
    };

    // Without actions the note is a picture with its text; with them its band answers clicks and
    // the paper is left blank for the editor that sits over it.
    explicit StickyNoteView(StickyNote note, std::optional<Actions> actions = std::nullopt)
        : note_(std::move(note)), actions_(std::move(actions)) {}

    // The paper of a colour; a little deeper in the dark appearance, so it does not glare.
    static viewkit::Color paper(StickyColor color);
    // The writing's colour, the same on every paper, and what a blank note says.
    static QColor ink();
    static std::string placeholder();

    viewkit::View body() const;

private:
    viewkit::View band() const;
    viewkit::View writing() const;

    StickyNote note_;
    std::optional<Actions> actions_;
};

}  // namespace kettlemoor
