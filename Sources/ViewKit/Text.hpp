#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/View.hpp"

namespace viewkit {

// A run of text with its own weight or colour; runs of one Text wrap and truncate together.
struct TextRun {
    QString text;
    std::optional<Font> font;
    std::optional<FontWeight> weight;
    std::optional<Color> color;
};

// Text shown verbatim (callers localise first). Its ideal size is one line per paragraph; offered
// less width it wraps at the line-break opportunities ICU gives (Korean between words), up to its
// line limit and the lines that fit the offered height, then truncates with "…".
class Text : public View {
public:
    explicit Text(std::string_view utf8);
    explicit Text(const char* utf8) : Text(std::string_view(utf8)) {}
    explicit Text(const std::string& utf8) : Text(std::string_view(utf8)) {}
    explicit Text(QString text);

    Text font(const Font& font) const;
    Text fontWeight(FontWeight weight) const;
    Text bold() const { return fontWeight(FontWeight::bold); }
    Text foregroundColor(const Color& color) const;
    // The system font's figures are tabular already, so this changes nothing; the views call it
    // where figures must line up, which is where a font without tabular figures would need work.
    Text monospacedDigit() const { return *this; }
    Text operator+(const Text& other) const;

    const std::vector<TextRun>& runs() const { return runs_; }

private:
    explicit Text(std::vector<TextRun> runs);
    std::vector<TextRun> runs_;
};

// Places where a line may break in `text`, in UTF-16 offsets, ending with text.size(): ICU's line
// breaks, without the ones between two Hangul letters or between Hangul and a Latin letter or
// digit (Korean wraps between words, and "AI를" is one word).
std::vector<int> lineBreaks(const QString& text);

}  // namespace viewkit
