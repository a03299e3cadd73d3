#include "Kettlemoor/Services/Text/Particle.hpp"

#include <optional>
#include <utility>
#include <vector>

#include <unicode/uchar.h>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

bool isHangul(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }
bool isLatin(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool isUpper(char32_t c) { return c >= U'A' && c <= U'Z'; }
char32_t lower(char32_t c) { return isUpper(c) ? c - U'A' + U'a' : c; }
bool isVowel(char32_t c) { return std::u32string_view(U"aeiou").find(lower(c)) != std::u32string_view::npos; }

bool unread(char32_t c) {
    const auto category = u_charType(static_cast<UChar32>(c));
    return category == U_END_PUNCTUATION || category == U_FINAL_PUNCTUATION || u_isUWhiteSpace(static_cast<UChar32>(c)) ||
           c == U'"' || c == U'\'' || c == U'.';
}

// 엘, 엠, 엔 and 알 are the letters whose Korean names end in a consonant.
bool spelledEndsInConsonant(char32_t letter) { return std::u32string_view(U"LMNR").find(letter) != std::u32string_view::npos; }

// A Latin word as an English name is read: m, n, l and ng are heard at the end, and so are a
// silent e after them (Jane 제인, Kyle 카일, Apple 애플) and b, c, k, p, t right after one short
// vowel or doubled (Bob 밥, Eric 에릭, Jack 잭, Matt 맷); d, s, x, r, e and the rest end in a vowel
// (Ted 테드, Max 맥스, Peter 피터, Boot 부트).
bool wordEndsInConsonant(const std::u32string& w) {
    const std::size_t n = w.size();
    const auto at = [&](std::size_t fromEnd) { return fromEnd < n ? lower(w[n - 1 - fromEnd]) : U'\0'; };
    const char32_t last = at(0);
    if (last == U'm' || last == U'n' || last == U'l') return true;
    if (last == U'g') return at(1) == U'n';
    if (last == U'e') return n >= 3 && (at(1) == U'm' || at(1) == U'n' || at(1) == U'l');
    if (std::u32string_view(U"bckpt").find(last) == std::u32string_view::npos) return false;
    const char32_t before = at(1);
    if (before == last || (last == U'k' && before == U'c')) return n >= 3 && isVowel(at(2)) && !isVowel(at(3));
    return isVowel(before) && !isVowel(at(2));
}

// Names whose Korean reading the rules above get wrong: how their last syllable is read, in
// lower case. KakaoTalk 카카오톡, Facebook 페이스북, Notebook 노트북, MacBook 맥북, Chromebook 크롬북
// and Outlook 아웃룩 end in ㄱ; GitHub 깃허브 and YouTube 유튜브 in a vowel.
const std::vector<std::pair<std::u32string_view, bool>>& readings() {
    static const std::vector<std::pair<std::u32string_view, bool>> table = {
        {U"kakaotalk", true}, {U"facebook", true}, {U"notebook", true}, {U"macbook", true},
        {U"chromebook", true}, {U"outlook", true},  {U"github", false},  {U"youtube", false},
    };
    return table;
}

std::optional<bool> readingOf(const std::u32string& word) {
    std::u32string lowered = word;
    for (char32_t& c : lowered) c = lower(c);
    for (const auto& [name, consonant] : readings())
        if (lowered == name) return consonant;
    return std::nullopt;
}

}  // namespace

bool endsInConsonant(std::string_view word) {
    std::u32string w = tessel::text::codePoints(word);
    while (!w.empty() && unread(w.back())) w.pop_back();
    if (w.empty()) return false;
    const char32_t c = w.back();
    if (isHangul(c)) return (c - 0xAC00) % 28 != 0;
    if (c >= U'0' && c <= U'9') return std::u32string_view(U"013678").find(c) != std::u32string_view::npos;
    if (!isLatin(c)) return false;
    std::size_t start = w.size();
    while (start > 0 && isLatin(w[start - 1])) --start;
    const std::u32string latin = w.substr(start);
    if (const auto read = readingOf(latin)) return *read;
    std::size_t capitals = 0;
    while (capitals < latin.size() && isUpper(latin[latin.size() - 1 - capitals])) ++capitals;
    if (capitals >= 2 || capitals == latin.size()) return spelledEndsInConsonant(c);
    return wordEndsInConsonant(latin);
}

std::string particle(std::string_view word, std::string_view afterConsonant, std::string_view afterVowel) {
    std::u32string w = tessel::text::codePoints(word);
    while (!w.empty() && unread(w.back())) w.pop_back();
    if (appIsEnglish() && (w.empty() || !isHangul(w.back()))) return {};
    return std::string(endsInConsonant(word) ? afterConsonant : afterVowel);
}

}  // namespace kettlemoor
