#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor::LineOverrides {

using Values = std::map<std::string, std::string>;

// One line the user may replace: its key in the assistant settings' lines, its name in the
// editor, the placeholder names it fills (in text order) and the built-in line.
struct Slot {
    std::string id;
    std::string label;
    std::vector<std::string> vars;
    std::string sample;
};

// The thirteen editable lines in the editor's order, their texts in the current language.
std::vector<Slot> slots();

// Every placeholder name of the text, in order and with repeats, that is not exactly one of
// allowed nor the English name of one.
std::vector<std::string> unknown(std::string_view text, const std::vector<std::string>& allowed);

// A placeholder's name as the editor shows it: in English its English name ("{coins}" for
// "{코인}"), which fills the same value in either language.
std::string shownName(std::string_view name);

// The user's own line for a line key, with each placeholder written in braces ("{코인}" or its
// English name; a name of 1 to 10 characters without braces or white space) that values holds
// filled in; others stay as written. None when no non-empty line is saved for the key. saved:
// none means the assistant settings' lines.
std::optional<std::string> line(std::string_view key, const Values& values,
                                const std::optional<Values>& saved = std::nullopt);

}  // namespace kettlemoor::LineOverrides
