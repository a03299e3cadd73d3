#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QString>

#include "ViewKit/View.hpp"

namespace viewkit {

// A symbol by the name the pages use ("chevron.right"), drawn as a glyph of the Material icon
// font at the current font size in the foreground colour.
View Symbol(std::string_view name);

// A symbol and a text side by side, as a button or status line shows them.
View Label(std::string_view title, std::string_view symbol);

class SymbolTable {
public:
    // The glyph of a name, or none when the table lacks it.
    static std::optional<char32_t> glyph(std::string_view name);
    // The icon font's family, loaded from the system's font folder on first use.
    static QString fontFamily();
};

}  // namespace viewkit
