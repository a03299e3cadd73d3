#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace texts {

// What the C++ files under a folder say: every string literal (adjacent literals joined, escapes
// read), and among them the keys handed to the localisation helper `L(...)` as literals,
// each with the file it first appears in.
struct SourceTexts {
    std::map<std::string, std::filesystem::path> keys;
    std::set<std::string> literals;
};

SourceTexts readSourceTexts(const std::filesystem::path& folder);

// The same for one file's contents.
void readSource(std::string_view code, const std::filesystem::path& file, SourceTexts& into);

// Whether a text holds a Hangul syllable or letter, which is what the English table translates.
bool isKorean(std::string_view text);

}  // namespace texts
