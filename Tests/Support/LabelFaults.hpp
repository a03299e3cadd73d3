#pragma once

#include <limits>
#include <optional>
#include <string>

#include <QString>

#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Host/ViewHost.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/TextCut.hpp"

// What a hosted page shows of its texts as a reader would see them: cut short, broken inside a
// word, cut off by the box they sit in or the window, or, for an English reader, in Korean.
namespace labelfaults {

inline bool isHangul(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x1100 && u <= 0x11FF) || (u >= 0x3130 && u <= 0x318F) || (u >= 0xAC00 && u <= 0xD7A3);
}

// A Korean text of the program's own inside the label, left untranslated: a run of Korean words
// that the English table translates. Korean that came from the user's things (a calendar event,
// a friend's name, a sample mail) is no fault.
inline std::optional<std::string> untranslatedKorean(const std::string& text) {
    const QString all = QString::fromStdString(text);
    for (qsizetype i = 0; i < all.size();) {
        if (!isHangul(all[i])) {
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < all.size() && (isHangul(all[end]) || all[end] == u' ')) ++end;
        // One or two letters are as often a place's or a person's name as a word of the program's.
        const QString letters = all.mid(i, end - i).trimmed();
        const std::string run = letters.toStdString();
        if (letters.size() >= 3 && tessel::L(run) != run) return run;
        i = end;
    }
    return std::nullopt;
}

inline int wordsIn(const std::string& text) {
    int words = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n';
        if (!space && !inWord) ++words;
        inWord = !space;
    }
    return words;
}

// The label's own button, when the text is a button's.
inline bool insideButton(const viewkit::Element& element) {
    for (const viewkit::Element* up = element.parent(); up; up = up->parent()) {
        viewkit::AccessibilityInfo info;
        up->node().describe(*up, info);
        if (info.isButton) return true;
    }
    return false;
}

// The left and right edges that the element's clipping boxes and the window leave visible. A
// strip that scrolls sideways cuts nothing off: the reader scrolls to the rest.
inline std::pair<double, double> visibleSpan(const viewkit::Element& element, double windowWidth) {
    double left = 0, right = windowWidth;
    for (const viewkit::Element* up = element.parent(); up; up = up->parent()) {
        if (!up->node().clipsContent()) continue;
        if (up->node().scrollAxis() == viewkit::Axis::horizontal) return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
        left = std::max(left, up->frame.left());
        right = std::min(right, up->frame.right());
    }
    return {left, right};
}

// One line per fault of the host's page, after a fresh layout, each naming the text and what is
// wrong with it; empty when every text shows whole. `english`: the page is read in English, so
// a Korean text of the program's own is a fault too.
inline std::string faults(viewkit::ViewHost& host, bool english) {
    host.rebuild();
    const double width = host.size().width();
    std::string found;
    host.root()->visit([&](viewkit::Element& element) {
        const int lines = viewkit::lineCount(element);
        if (lines == 0) return;
        viewkit::AccessibilityInfo info;
        element.node().describe(element, info);
        const std::string& text = info.label;
        if (text.empty()) return;
        const QRectF& frame = element.frame;
        const auto [left, right] = visibleSpan(element, width);
        std::string wrong;
        // A short label broken after a hyphen reads as two words ("Whack-a- / mole"); in a
        // paragraph that break is the usual one.
        const bool label = wordsIn(text) <= 3 && QString::fromStdString(text).size() <= 16;
        const std::optional<std::string> korean = english ? untranslatedKorean(text) : std::nullopt;
        if (viewkit::isTruncated(element)) wrong = "cut short with …";
        else if (viewkit::breaksWord(element) && (label || viewkit::breaksWord(element, false)))
            wrong = "a word broken across lines";
        else if (lines > 1 && label && insideButton(element)) wrong = "a button's label on " + std::to_string(lines) + " lines";
        else if (frame.left() < left - 0.5 || frame.right() > right + 0.5) wrong = "cut off by its box";
        else if (korean) wrong = "Korean in English: \"" + *korean + "\"";
        if (wrong.empty()) return;
        found += "  \"" + text + "\": " + wrong + " (" + std::to_string(int(frame.width())) + " points wide at x " +
                 std::to_string(int(frame.left())) + ")\n";
    });
    return found;
}

}  // namespace labelfaults
