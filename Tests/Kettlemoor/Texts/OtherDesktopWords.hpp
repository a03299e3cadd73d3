#pragma once

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Texts/SourceTexts.hpp"

namespace texts {

// The words of the other desktop a text on this one must not use (docs/WORDS.md has ours).
inline const std::vector<std::string_view>& otherDesktopWords() {
    static const std::vector<std::string_view> words = {
        "맥", "메뉴바", "메뉴 막대", "독 ", "시스템 설정", "손쉬운 사용", "전체 디스크", "아이폰", "키체인", "활성 상태 보기",
        "와이어드", "단축어", "⌘", "⌥", "⌃", "⇧", "Mac", "macOS", "menu bar", "Menu Bar", "Finder", "Dock", "System Settings",
        "Keychain", "iPhone", "Full Disk", "Activity Monitor", "App Store", "Spotlight"};
    return words;
}

// The other desktop's words in a text. A Korean word counts only at the start of a word, so
// "구독 " or "맥주" are not taken for them, nor an English one inside a longer word.
inline std::vector<std::string> otherDesktopWordsIn(std::string_view text) {
    std::vector<std::string> found;
    for (const std::string_view word : otherDesktopWords()) {
        for (auto at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
            const std::string before = at >= 3 ? std::string(text.substr(at - 3, 3)) : std::string();
            const bool ascii = static_cast<unsigned char>(word[0]) < 0x80;
            const auto letter = [&](std::size_t i) { return i < text.size() && std::isalpha(static_cast<unsigned char>(text[i])); };
            const bool joined = ascii ? (at > 0 && letter(at - 1)) || letter(at + word.size()) : isKorean(before);
            const std::string_view after = text.substr(at + word.size(), 3);
            const bool beer = word == "맥" && (after == "주" || after == "락" || after == "박");
            if (!joined && !beer) {
                found.emplace_back(word);
                break;
            }
        }
    }
    return found;
}

}  // namespace texts
