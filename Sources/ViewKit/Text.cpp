/*
 * Measures, wraps, truncates and draws styled text, and answers questions about how an element's
 * text was laid out. Measuring, painting and the queries take the same path: scratch() joins the
 * runs and fixes their fonts once per element, and layout() wraps the result for a width and a
 * line count. The text is shaped a single time as one long line, and wrapping just subtracts caret
 * positions from that shaping, so no word is shaped again for another width. Shapings are shared
 * between elements of a thread, while layouts stay in the element's scratch slot. Painting and the
 * queries read the element's frame, so they need it placed first.
 */
#include "ViewKit/Text.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include <QFontMetricsF>
#include <QTextBoundaryFinder>
#include <QGlyphRun>
#include <QTextLayout>
#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include "ViewKit/Node.hpp"
#include "ViewKit/TextCut.hpp"

namespace viewkit {
namespace {

// Tests one UTF-16 unit, which is enough because these ranges lie below the surrogates.
bool isHangul(char16_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7FF);
}

const QString ellipsis = QStringLiteral("…");

// A run's place in the joined text as a half-open range of UTF-16 units, with font and colour
// already resolved against the environment. Runs follow each other without gaps, and one with no
// text has start equal to end.
struct StyledRun {
    int start, end;
    QFont font;
    QColor color;
};

// The part of a line that lies in a single run, so that it can be drawn in one colour. `run` is an
// index into Scratch::runs.
struct Piece {
    std::size_t run;
    QString text;
    double width;
    int from = -1;  // where the piece starts in the text; -1 for the ellipsis
};

// A line without pieces is valid: it stands for an empty paragraph, has width 0 and still takes a
// full line height.
struct Line {
    std::vector<Piece> pieces;
    double width = 0;
};

// One finished wrapping. The first two fields are the key that layout() looks it up by; lineWidth
// is the width of the widest line.
struct Laidout {
    // None means the width is unbounded; an infinite offer is stored this way too.
    std::optional<double> width;
    int maxLines;
    std::vector<Line> lines;
    double lineWidth = 0;
};

// What one shaping of a text in its fonts tells: it serves every measurement of the text.
struct Shaping {
    std::vector<int> breaks;
    // x[i]: where the caret before UTF-16 unit i sits when the whole text is one line.
    std::vector<double> x;
    // Holds the text with its newlines turned into spaces, one for one, so offsets into
    // Scratch::text are valid here as well.
    QTextLayout shaped;
    double dots = 0;  // the width of "…"
};

// What an element remembers between measuring and painting. It is built from the environment on
// first use and not compared with it afterwards, so a changed font or colour shows only once the
// element's scratch is replaced.
struct Scratch {
    QString text;
    std::vector<StyledRun> runs;
    std::shared_ptr<const Shaping> shaping;
    double lineHeight = 0, baseline = 0;
    // Grows by one for each new pair of width and line count. layout() returns references into
    // this vector, so such a reference must not be used after another layout() call that may
    // append.
    std::vector<Laidout> layouts;
};

class TextNode final : public Node {
public:
    explicit TextNode(std::vector<TextRun> runs) : runs_(std::move(runs)) {}

    // Reports the widest line instead of the offered width, so a short text offered 300 stays as
    // narrow as its words. The height is a whole number of equal lines.
    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        Scratch& s = scratch(element);
        const Laidout& l = layout(s, element.environment, p);
        return {l.lineWidth, s.lineHeight * double(l.lines.size())};
    }

    void paint(const Element& element, QPainter& painter) const override {
        Scratch& s = scratch(element);
        // Wraps for the frame's size, which may differ from the size measured earlier; an equal
        // width and line count finds the stored layout.
        const Laidout& l = layout(s, element.environment, Proposal::of(element.frame.size()));
        painter.save();
        const double dim = element.environment.enabled ? 1.0 : 0.5;
        double y = element.frame.top();
        for (const Line& line : l.lines) {
            double x = element.frame.left();
            // Room left beside this line. In a frame 100 wide, a line of 60 starts 20 in when
            // centred and 40 in when trailing.
            const double slack = element.frame.width() - line.width;
            if (element.environment.textAlignment == TextAlignment::center) x += slack / 2;
            if (element.environment.textAlignment == TextAlignment::trailing) x += slack;
            for (const Piece& piece : line.pieces) {
                const StyledRun& run = s.runs[piece.run];
                QColor c = run.color;
                // Multiplies the colour's own alpha, so a colour at 0.8 is drawn at 0.4 when
                // disabled.
                c.setAlphaF(float(c.alphaF() * dim));
                painter.setPen(c);
                // The ellipsis is not part of the shaped text and has no glyphs there, so it is
                // drawn as a string of its own.
                if (piece.from < 0) {
                    painter.setFont(run.font);
                    painter.drawText(QPointF(x, y + s.baseline), piece.text);
                } else {
                    // The glyphs shaped once for measuring, moved to where this piece goes.
                    const QTextLine shapedLine = s.shaping->shaped.lineAt(0);
                    // The glyphs keep their positions from the one long line. A piece that begins
                    // at 120 there and belongs at 10 here moves by -110, and vertically the shaped
                    // line's ascent is exchanged for the common baseline.
                    const QPointF shift(x - s.shaping->x[std::size_t(piece.from)], y + s.baseline - shapedLine.ascent());
                    for (const QGlyphRun& glyphs : shapedLine.glyphRuns(piece.from, int(piece.text.size()))) {
                        painter.drawGlyphRun(shift, glyphs);
                    }
                }
                x += piece.width;
            }
            y += s.lineHeight;
        }
        painter.restore();
    }

    // A label that is already set wins over the text itself.
    void describe(const Element&, AccessibilityInfo& info) const override {
        if (!info.label.empty()) return;
        for (const TextRun& run : runs_) info.label += run.text.toStdString();
    }

    int lines(const Element& element) const {
        Scratch& s = scratch(element);
        return int(layout(s, element.environment, Proposal::of(element.frame.size())).lines.size());
    }

    // Compares the first unit of every line after the first with the unit before it. Lines cover
    // the text without gaps, so after an ordinary wrap the unit before is a space or newline and
    // does not count as part of a word.
    bool breaksWord(const Element& element, bool atHyphens) const {
        Scratch& s = scratch(element);
        const Laidout& l = layout(s, element.environment, Proposal::of(element.frame.size()));
        const auto wordy = [](QChar c) { return c.isLetterOrNumber(); };
        for (std::size_t i = 1; i < l.lines.size(); ++i) {
            const Line& line = l.lines[i];
            // Skips empty lines and a line that holds just the ellipsis, whose from is -1; it also
            // keeps at - 1 from going below zero.
            if (line.pieces.empty() || line.pieces.front().from <= 0) continue;
            const int at = line.pieces.front().from;
            const QChar before = s.text[at - 1], after = s.text[at];
            if (wordy(before) && wordy(after)) return true;
            // In "Whack-a-mole" broken at offset 8, the unit before is the hyphen, the one before
            // that is "a" and the next is "m", so this counts.
            if (atHyphens && before == u'-' && at >= 2 && wordy(s.text[at - 2]) && wordy(after)) return true;
        }
        return false;
    }

    bool truncated(const Element& element) const {
        Scratch& s = scratch(element);
        const Laidout& l = layout(s, element.environment, Proposal::of(element.frame.size()));
        // Looks for the ellipsis piece by its from of -1, so a "…" written in the text itself does
        // not count as truncation.
        return std::any_of(l.lines.begin(), l.lines.end(), [](const Line& line) {
            return std::any_of(line.pieces.begin(), line.pieces.end(), [](const Piece& piece) { return piece.from < 0; });
        });
    }

private:
    // Returns the element's cached state, building it if the slot holds none. The reference points
    // into the slot and lasts until the slot is assigned again.
    Scratch& scratch(const Element& element) const {
        if (auto* s = std::any_cast<Scratch>(&element.scratch)) return *s;
        Scratch s;
        const Environment& env = element.environment;
        double size = 0;
        for (const TextRun& run : runs_) {
            // The run's own font goes before the environment's, and a run's weight then replaces
            // the weight of whichever font was chosen.
            Font font = run.font.value_or(env.font);
            if (run.weight) font.weight = *run.weight;
            const int start = int(s.text.size());
            s.text += run.text;
            QFont qf = font.qfont();
            s.runs.push_back({start, int(s.text.size()), qf, run.color.value_or(env.foreground).resolve(env)});
            size = std::max(size, font.size);
        }
        // Without runs the environment's font still gives a line height, which layout() divides
        // by.
        if (runs_.empty()) size = env.font.size;
        // One height and baseline, taken from the largest size, serve all lines, so runs of mixed
        // sizes share a baseline.
        const Font line = Font::system(size);
        s.lineHeight = line.lineHeight();
        s.baseline = line.baseline();
        // Must come after the loop, because the shaping and its key are made from the joined text
        // and the runs.
        s.shaping = shapingOf(s);
        element.scratch = std::move(s);
        return std::any_cast<Scratch&>(element.scratch);
    }

    // Pages are rebuilt whenever their models publish, mostly with the same texts, so shapings are
    // kept per thread (a text layout is not to be shared between threads) by text and fonts.
    static std::shared_ptr<const Shaping> shapingOf(const Scratch& s) {
        thread_local std::unordered_map<QString, std::shared_ptr<const Shaping>> kept;
        constexpr std::size_t keptAtMost = 256;
        // The key holds the text and each run's range and font, but not its colour: texts that
        // differ only in colour share a shaping, and paint() takes the colour from the runs.
        QString key = s.text;
        for (const StyledRun& run : s.runs) key += QStringLiteral("\x01%1,%2,%3").arg(run.start).arg(run.end).arg(run.font.key());
        if (const auto found = kept.find(key); found != kept.end()) return found->second;
        // Empties the whole map when full. Elements that still use a shaping keep it alive through
        // their shared pointer.
        if (kept.size() >= keptAtMost) kept.clear();
        return kept.emplace(std::move(key), shape(s)).first->second;
    }

    static std::shared_ptr<const Shaping> shape(const Scratch& s) {
        auto shaping = std::make_shared<Shaping>();
        shaping->breaks = lineBreaks(s.text);
        QString oneLine = s.text;
        // A newline would otherwise act as a separator within the layout; replacing it by one
        // space keeps all offsets.
        oneLine.replace(u'\n', u' ');
        QTextLayout& layout = shaping->shaped;
        layout.setText(oneLine);
        layout.setFont(s.runs.empty() ? QFont() : s.runs.front().font);
        QList<QTextLayout::FormatRange> formats;
        for (const StyledRun& run : s.runs) {
            QTextCharFormat format;
            format.setFont(run.font);
            formats.append({run.start, run.end - run.start, format});
        }
        layout.setFormats(formats);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        if (line.isValid()) line.setLineWidth(1e9);
        layout.endLayout();
        // One entry more than there are units, for the caret after the last one.
        shaping->x.resize(std::size_t(s.text.size()) + 1);
        for (int i = 0; i <= int(s.text.size()); ++i) shaping->x[std::size_t(i)] = line.isValid() ? line.cursorToX(i) : 0;
        if (!s.runs.empty()) shaping->dots = QFontMetricsF(s.runs.back().font).horizontalAdvance(ellipsis);
        return shaping;
    }
    // Width of [a, b) as the difference of two caret positions: with x[3] = 24 and x[7] = 60,
    // span(3, 7) is 36.
    static double span(const Scratch& s, int a, int b) { return s.shaping->x[std::size_t(b)] - s.shaping->x[std::size_t(a)]; }
    // Cuts [a, b) at the run borders. With runs [0, 5) and [5, 9), the range [3, 7) gives the
    // pieces [3, 5) and [5, 7); runs outside the range give none.
    static std::vector<Piece> pieces(const Scratch& s, int a, int b) {
        std::vector<Piece> out;
        for (std::size_t r = 0; r < s.runs.size(); ++r) {
            const int from = std::max(a, s.runs[r].start), to = std::min(b, s.runs[r].end);
            if (from >= to) continue;
            out.push_back({r, s.text.mid(from, to - from), span(s, from, to), from});
        }
        return out;
    }
    static double widthOf(const std::vector<Piece>& ps) {
        double w = 0;
        for (const Piece& p : ps) w += p.width;
        return w;
    }
    // Moves b back over spaces and newlines, but not past a, so that they count neither for
    // fitting nor for alignment.
    static int trimEnd(const Scratch& s, int a, int b) {
        while (b > a && (s.text[b - 1] == u' ' || s.text[b - 1] == u'\n')) --b;
        return b;
    }
    static Line lineOf(const Scratch& s, int a, int b) {
        Line line{pieces(s, a, trimEnd(s, a, b)), 0};
        line.width = widthOf(line.pieces);
        return line;
    }

    // The text from `a` to the end on one line, cut at graphemes to fit `width` with "…".
    static Line elided(const Scratch& s, int a, std::optional<double> width) {
        const int end = int(s.text.size());
        const double dots = s.shaping->dots;
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, s.text);
        int cut = trimEnd(s, a, end);
        Line line;
        // Drops one grapheme per round until the text and the dots fit. If nothing is left, the
        // dots stand alone, even when they are wider than the line.
        while (true) {
            // Text past the next newline belongs to another paragraph and stays off this line; the
            // dots follow the paragraph's end even if it fits whole.
            const int paragraph = int(s.text.indexOf(u'\n', a));
            const int stop = paragraph >= 0 && paragraph < cut ? paragraph : cut;
            line = lineOf(s, a, stop);
            if (!width || line.width + dots <= *width || stop <= a) break;
            graphemes.setPosition(stop);
            const int previous = int(graphemes.toPreviousBoundary());
            // The finder gives -1 when there is no earlier boundary; stopping at a lets the loop
            // end.
            cut = previous <= a ? a : previous;
        }
        // The dots take the font and colour of the last piece, or of the last run when no text is
        // left. Only a text of several lines gets here, so there is at least one run.
        std::size_t run = line.pieces.empty() ? s.runs.size() - 1 : line.pieces.back().run;
        line.pieces.push_back({run, ellipsis, dots});
        line.width += dots;
        return line;
    }

    const Laidout& layout(Scratch& s, const Environment& env, const Proposal& p) const {
        std::optional<double> width = p.width;
        // Treats an infinite offer as no offer, so both find the same stored layout.
        if (width && std::isinf(*width)) width.reset();
        int maxLines = env.lineLimit.value_or(1 << 20);
        if (p.height && !std::isinf(*p.height)) {
            // With lines of 20, a height of 50 holds 2. The small addition keeps a height of
            // 59.9999999 at 3 lines after rounding, and even a height too small for one line shows
            // one.
            maxLines = std::min(maxLines, std::max(1, int(std::floor(*p.height / s.lineHeight + 1e-6))));
        }
        for (const Laidout& l : s.layouts) {
            if (l.width == width && l.maxLines == maxLines) return l;
        }
        Laidout out{width, maxLines, {}, 0};
        const int n = int(s.text.size());
        // Lines as [start, end) ranges before any truncation.
        std::vector<std::pair<int, int>> ranges;
        int lineStart = 0;
        // The furthest break that still fits on the current line, or -1 while there is none.
        int lastFit = -1;
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, s.text);
        const std::vector<int>& breaks = s.shaping->breaks;
        // Greedy wrapping. With units 10 wide, "aaa bbb ccc" has breaks 4, 8 and 11. At width 70
        // the first two fit, since the trailing space is not counted, but 11 does not: the line
        // closes as [0, 8) and break 11 is tried again from 8. That is why i stays put when a line
        // closes early.
        for (std::size_t i = 0; i < breaks.size() && lineStart < n;) {
            const int b = breaks[i];
            if (b <= lineStart) { ++i; continue; }
            const bool hard = s.text[b - 1] == u'\n';
            const bool fits = !width || span(s, lineStart, trimEnd(s, lineStart, b)) <= *width;
            if (fits) {
                lastFit = b;
                ++i;
                // A newline or the end of the text closes the line, however much room is left.
                if (hard || b == n) {
                    ranges.emplace_back(lineStart, b);
                    lineStart = b;
                    lastFit = -1;
                }
                continue;
            }
            if (lastFit > lineStart) {
                ranges.emplace_back(lineStart, lastFit);
                lineStart = lastFit;
                lastFit = -1;
                continue;
            }
            // One word wider than the line: cut it between graphemes, at least one per line.
            int cut = lineStart;
            // With letters 10 wide and a width of 35, three go on the line. The rest of the word
            // is tried again against the same break and may share its line with the words after
            // it.
            graphemes.setPosition(lineStart);
            for (int g = int(graphemes.toNextBoundary()); g > 0 && g <= b; g = int(graphemes.toNextBoundary())) {
                // The first grapheme is taken even when it is too wide; otherwise lineStart would
                // not advance and the loop would not end.
                if (cut > lineStart && span(s, lineStart, g) > *width) break;
                cut = g;
            }
            ranges.emplace_back(lineStart, cut);
            lineStart = cut;
        }
        // An empty text still has one line, and so the height of one.
        if (ranges.empty()) ranges.emplace_back(0, 0);
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            // The last permitted line is rebuilt from its start to the end of the text, so the
            // dots can follow part of a word that would have wrapped.
            if (int(i) == maxLines - 1 && ranges.size() > std::size_t(maxLines)) {
                out.lines.push_back(elided(s, ranges[i].first, width));
                break;
            }
            out.lines.push_back(lineOf(s, ranges[i].first, ranges[i].second));
        }
        for (const Line& line : out.lines) out.lineWidth = std::max(out.lineWidth, line.width);
        s.layouts.push_back(std::move(out));
        return s.layouts.back();
    }

    std::vector<TextRun> runs_;
};

}  // namespace

std::vector<int> lineBreaks(const QString& text) {
    // Made once per thread, since an iterator holds the position and text it is working on. If ICU
    // cannot make one it stays null, and the text's end is then the sole break.
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale("ko"), status));
        return U_SUCCESS(status) ? std::move(it) : nullptr;
    }();
    std::vector<int> breaks;
    if (iterator) {
        // Wraps the QString's buffer without copying it, so `text` and `u` must both outlive the
        // loop. Each call sets a new text before it reads any breaks.
        const icu::UnicodeString u(false, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
        iterator->setText(u);
        for (int32_t b = iterator->next(); b != icu::BreakIterator::DONE; b = iterator->next()) {
            // Korean words join Latin letters and digits to their endings ("AI를", "3개"): no break
            // inside such a word either.
            if (b < text.size()) {
                // Both indexes are in range: next() moves past 0, so b is at least 1, and the test
                // above keeps b below the size.
                const QChar before = text[b - 1], after = text[b];
                const bool hangul = isHangul(before.unicode()) || isHangul(after.unicode());
                if (hangul && before.isLetterOrNumber() && after.isLetterOrNumber()) continue;
            }
            breaks.push_back(int(b));
        }
    }
    // Adds the end where it is not listed yet; an empty text gives just {0}.
    if (breaks.empty() || breaks.back() != text.size()) breaks.push_back(int(text.size()));
    return breaks;
}

bool isTruncated(const Element& element) {
    // The cast gives null for any other kind of node, which answers false here and in breaksWord,
    // and 0 in lineCount.
    const auto* text = dynamic_cast<const TextNode*>(&element.node());
    return text && text->truncated(element);
}

bool breaksWord(const Element& element, bool atHyphens) {
    const auto* text = dynamic_cast<const TextNode*>(&element.node());
    return text && text->breaksWord(element, atHyphens);
}

int lineCount(const Element& element) {
    const auto* text = dynamic_cast<const TextNode*>(&element.node());
    return text ? text->lines(element) : 0;
}

Text::Text(std::string_view utf8) : Text(QString::fromUtf8(utf8.data(), qsizetype(utf8.size()))) {}
Text::Text(QString text) : Text(std::vector<TextRun>{{std::move(text), {}, {}, {}}}) {}
// The base is initialised first, so the node gets a copy of the runs before they are moved into
// runs_.
Text::Text(std::vector<TextRun> runs) : View(std::make_shared<TextNode>(runs)), runs_(std::move(runs)) {}

// Returns a new Text and leaves this one as it was. It replaces the font of every run, so parts
// that need different fonts get them before they are joined.
Text Text::font(const Font& font) const {
    auto runs = runs_;
    for (auto& r : runs) r.font = font;
    return Text(std::move(runs));
}
Text Text::fontWeight(FontWeight weight) const {
    auto runs = runs_;
    for (auto& r : runs) r.weight = weight;
    return Text(std::move(runs));
}
Text Text::foregroundColor(const Color& color) const {
    auto runs = runs_;
    for (auto& r : runs) r.color = color;
    return Text(std::move(runs));
}
// Each run keeps the styles it has; those left unset come from the environment of the joined text.
Text Text::operator+(const Text& other) const {
    auto runs = runs_;
    runs.insert(runs.end(), other.runs_.begin(), other.runs_.end());
    return Text(std::move(runs));
}

}  // namespace viewkit
