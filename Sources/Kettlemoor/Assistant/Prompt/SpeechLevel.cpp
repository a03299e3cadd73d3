/*
 * Rewrites Korean text word by word into casual speech (Banmal) or polite speech (Jondaet).
 * Endings::rewrite walks the characters, leaves quoted passages alone and hands every word to a
 * fixWord rule, together with whether it opens a sentence and which character follows. The rules
 * look up whole words first and endings after that, and return a word they do not recognise
 * unchanged. Jondaet::haeyo, which turns plain -다 forms polite, serves both directions: the casual
 * rule calls it and then takes the polite ending off. The shared tables are constant, so the calls
 * keep no state between them.
 */
#include "Kettlemoor/Assistant/Prompt/SpeechLevel.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include <unicode/uchar.h>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

using Table = std::vector<std::pair<std::u32string_view, std::u32string_view>>;

// Positions of the final consonants in a Unicode Hangul syllable: none, ㄴ, ㄹ and ㅆ.
constexpr int finalNone = 0, finalN = 4, finalL = 8, finalSs = 20;

bool hangul(char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; }
// A syllable is 0xAC00 + (lead * 21 + vowel) * 28 + final. For 한, the offset 10588 gives final 4
// (ㄴ) and, from 378, vowel 0 (ㅏ). This and the next three helpers expect a Hangul syllable, so
// test with hangul first.
int finalOf(char32_t c) { return static_cast<int>((c - 0xAC00) % 28); }
int vowelOf(char32_t c) { return static_cast<int>(((c - 0xAC00) / 28) % 21); }
char32_t withFinal(char32_t c, int final) { return c - static_cast<char32_t>(finalOf(c)) + static_cast<char32_t>(final); }
char32_t withVowel(char32_t c, int vowel) {
    const char32_t lead = (c - 0xAC00) / 28 / 21;
    return 0xAC00 + (lead * 21 + static_cast<char32_t>(vowel)) * 28 + static_cast<char32_t>(finalOf(c));
}
bool hasFinal(char32_t c) { return hangul(c) && finalOf(c) != finalNone; }

bool endsWith(const std::u32string& word, std::u32string_view key) { return std::u32string_view(word).ends_with(key); }
// The word must have at least n characters, since the subtraction would wrap; callers match the
// ending or check the length beforehand.
std::u32string cut(const std::u32string& word, std::size_t n) { return word.substr(0, word.size() - n); }
bool oneOf(char32_t c, std::u32string_view set) { return set.find(c) != std::u32string_view::npos; }
bool lineBreak(char32_t c) { return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029; }

std::u32string u32(std::string_view utf8) { return tessel::text::codePoints(utf8); }
std::u32string particle32(const std::u32string& word, std::string_view consonant, std::string_view vowel) {
    return u32(particle(tessel::text::encodeUTF8(word), consonant, vowel));
}

// Compared with the complete word, so the casual "제" to "내" leaves a word such as 제주 as it is.
const Table& exact(bool polite) {
    static const Table banmal{{U"저는", U"나는"}, {U"제가", U"내가"}, {U"저도", U"나도"},   {U"저를", U"나를"},
                              {U"저한테", U"나한테"}, {U"저랑", U"나랑"}, {U"제", U"내"}, {U"당신은", U"너는"},
                              {U"당신", U"너"}};
    static const Table jondaet{{U"나는", U"저는"}, {U"내가", U"제가"}, {U"나도", U"저도"},
                               {U"나를", U"저를"}, {U"나한테", U"저한테"}, {U"나랑", U"저랑"}};
    return polite ? jondaet : banmal;
}

std::optional<std::u32string> replaced(const Table& table, const std::u32string& word) {
    for (const auto& [from, to] : table) {
        if (word == from) return std::u32string(to);
    }
    return std::nullopt;
}

// The casual ending of 습니다/습니까 after a stem: 아 after a bright vowel, 어 otherwise, and 어
// after a past or future stem (갔습니다 becomes 갔어).
std::u32string_view formalEnding(const std::u32string& stem) {
    if (stem.empty()) return U"어";
    const char32_t last = stem.back();
    if (hangul(last) && finalOf(last) == finalSs) return U"어";
    return Banmal::brightVowel(last) ? U"아" : U"어";
}

}  // namespace

namespace Endings {

std::string rewrite(std::string_view text, const Rule& rule) {
    static constexpr std::pair<char32_t, char32_t> quotes[]{{U'\'', U'\''}, {U'"', U'"'}, {U'“', U'”'},
                                                            {U'‘', U'’'},   {U'「', U'」'}, {U'『', U'』'}};
    static constexpr std::u32string_view separators = U".,!?~…)\"'”’";
    std::u32string out, word;
    std::optional<char32_t> closing;
    bool start = true;
    for (const char32_t c : u32(text)) {
        // Inside a quotation everything is copied up to the matching closing mark; if that never
        // comes, the rest of the text stays unchanged.
        if (closing) {
            out += c;
            if (c == *closing) closing.reset();
            continue;
        }
        // A quote mark opens a quotation only where a word would begin. In the middle of a word,
        // as in an apostrophe, it is an ordinary separator.
        if (word.empty()) {
            const auto quote = std::find_if(std::begin(quotes), std::end(quotes), [c](const auto& q) { return q.first == c; });
            if (quote != std::end(quotes)) {
                out += c;
                closing = quote->second;
                continue;
            }
        }
        if (!u_isUWhiteSpace(static_cast<UChar32>(c)) && !oneOf(c, separators)) {
            word += c;
            continue;
        }
        // Runs of separators call the rule with an empty word, so every rule has to return that
        // unchanged.
        out += rule(word, start, c);
        out += c;
        // Blanks after a full stop keep the flag set until a word has been seen; after "네, " it is
        // off, because the word before the comma used it up.
        start = oneOf(c, U".!?") || lineBreak(c) || (word.empty() && start);
        word.clear();
    }
    out += rule(word, start, std::nullopt);
    return tessel::text::encodeUTF8(out);
}

}  // namespace Endings

namespace Banmal {

// The vowels ㅏ, ㅑ and ㅗ, which take 아 instead of 어.
bool brightVowel(char32_t c) {
    if (!hangul(c)) return false;
    const int v = vowelOf(c);
    return v == 0 || v == 2 || v == 8;
}

// Adding the index works only on a syllable with no final consonant; fixWord has returned by then
// for the others.
char32_t addRieul(char32_t c) { return hangul(c) ? c + finalL : c; }

std::u32string fixWord(const std::u32string& word, bool sentenceStart, std::optional<char32_t> next) {
    // The first matching entry wins. An empty value means the ending is worked out from the stem:
    // 작습니다 becomes 작아, 먹습니다 becomes 먹어.
    static const Table endings{
        {U"입니까", U"이야"}, {U"합니까", U"해"},   {U"됩니까", U"돼"},     {U"있습니까", U"있어"}, {U"없습니까", U"없어"},
        {U"습니까", U""},     {U"있습니다", U"있어"}, {U"없습니다", U"없어"}, {U"같습니다", U"같아"}, {U"좋습니다", U"좋아"},
        {U"입니다", U"이야"}, {U"합니다", U"해"},   {U"됩니다", U"돼"},     {U"습니다", U""},       {U"이에요", U"이야"},
        {U"예요", U"야"},     {U"에요", U"야"},     {U"하세요", U"해"},     {U"보세요", U"봐"},     {U"주세요", U"줘"},
        {U"쉬세요", U"쉬어"}, {U"마세요", U"마"},   {U"가세요", U"가"},     {U"오세요", U"와"},     {U"드세요", U"먹어"},
        {U"계세요", U"있어"}, {U"드릴게요", U"줄게"}, {U"드려요", U"줘"},   {U"죠", U"지"},         {U"싶으세요", U"싶어"},
        {U"보내셨어", U"보냈어"}, {U"하셨어", U"했어"}, {U"오셨어", U"왔어"}, {U"주셨어", U"줬어"}, {U"계셨어", U"있었어"},
    };
    // Stems whose 겠 tells a guess, not an intention: 알겠습니다 is 알겠어, never a promise.
    static const std::vector<std::u32string_view> guessing{U"알", U"좋", U"괜찮", U"모르", U"싫", U"같", U"어렵", U"쉽"};
    // Syllables after which a last 요 is an ending. Nouns such as 필요 and 중요 keep theirs, because 필
    // and 중 are not listed.
    static constexpr std::u32string_view dropYo = U"아어여해돼봐줘워와네게걸군래대지야까나가져써꺼려셔거데";

    if (word.empty()) return word;
    // The following mark is what shows an answer word; before a space 네 can mean "your" and is
    // kept.
    if (sentenceStart && (word == U"네" || word == U"예") && next && oneOf(*next, U",.!")) return U"응";
    if (auto whole = replaced(exact(false), word)) return *whole;
    if (word.size() > 4 && endsWith(word, U"겠습니다")) {
        std::u32string stem = cut(word, 4);
        const char32_t last = stem.back();
        for (const auto guess : guessing) {
            if (endsWith(stem, guess)) return stem + U"겠어";
        }
        // Promises by stem: 만들겠습니다 becomes 만들게, 먹겠습니다 becomes 먹을게, 하겠습니다 becomes 할게.
        if (hangul(last) && finalOf(last) == finalL) return stem + U"게";
        if (hasFinal(last)) return stem + U"을게";
        stem.back() = addRieul(last);
        return stem + U"게";
    }
    for (const auto& [key, value] : endings) {
        if (!endsWith(word, key)) continue;
        const std::u32string stem = cut(word, key.size());
        return stem + std::u32string(value.empty() ? formalEnding(stem) : value);
    }
    if (word.size() >= 2 && word.back() == U'요' && oneOf(word[word.size() - 2], dropYo)) return cut(word, 1);
    if (next && !oneOf(*next, U".!?")) return word;
    // Plain forms at a sentence end go through the polite form and lose its 요: 간다, 가요, 가. The noun
    // endings need their own replacement, as 이에 or 예 would be left over: 학생이다 gives 학생이야, 사과이다
    // gives 사과야.
    const auto polite = Jondaet::haeyo(word);
    if (!polite) return word;
    if (endsWith(*polite, U"이에요")) return cut(*polite, 3) + U"이야";
    if (endsWith(*polite, U"예요") && endsWith(word, U"이다")) return cut(*polite, 2) + U"야";
    return cut(*polite, 1);
}

std::string fix(std::string_view text) { return Endings::rewrite(text, fixWord); }

}  // namespace Banmal

namespace Jondaet {

// Gives the polite form of a plain -다 word, or nullopt when the shape is not recognised, which
// tells the caller to go on with its other rules.
std::optional<std::u32string> haeyo(const std::u32string& word) {
    static const Table suffixes{{U"한", U"해요"}, {U"된", U"돼요"}, {U"있", U"있어요"}, {U"없", U"없어요"}};
    // Stem vowel and the vowel it merges into, by index: 8 to 9 makes 본다 into 봐요, 13 to 14 준다 into
    // 줘요, 20 to 6 마신다 into 마셔요.
    static const std::vector<std::pair<int, int>> contraction{{0, 0}, {1, 1}, {4, 4},   {5, 5},   {6, 6},  {7, 7},
                                                              {8, 9}, {13, 14}, {20, 6}, {18, 4}, {11, 10}};
    // Stems ending in ㄹ drop it before ㄴ (만들다, 만든다); those without a same-sounding stem
    // without ㄹ get it back: 만든다 is 만들어요, not a contraction of 만드.
    static constexpr std::u32string_view rieulStems = U"놀울알열들밀빌졸벌끌불걸";

    if (word.size() < 2 || word.back() != U'다') return std::nullopt;
    const std::u32string stem = cut(word, 1);
    if (stem.size() > 1 && stem.back() == U'이') {
        const std::u32string base = cut(stem, 1);
        return base + particle32(base, "이에요", "예요");
    }
    for (const auto& [key, value] : suffixes) {
        if (endsWith(stem, key)) return cut(stem, key.size()) + std::u32string(value);
    }
    const char32_t last = stem.back();
    if (hangul(last) && finalOf(last) == finalSs) return stem + U"어요";
    // Must come before the ㄴ case, because 는 itself ends in ㄴ and 먹는다 would turn into 먹너요. Here
    // 먹는다 becomes 먹어요 and 찾는다 becomes 찾아요.
    if (endsWith(stem, U"는") && stem.size() > 1) {
        const char32_t b = stem[stem.size() - 2];
        return cut(stem, 2) + b + (Banmal::brightVowel(b) ? U"아요" : U"어요");
    }
    if (hangul(last) && finalOf(last) == finalN) {
        const char32_t withL = withFinal(last, finalL);
        if (oneOf(withL, rieulStems)) {
            return cut(stem, 1) + withL + (Banmal::brightVowel(withL) ? U"아요" : U"어요");
        }
        for (const auto& [from, to] : contraction) {
            if (vowelOf(last) == from) return cut(stem, 1) + withVowel(withFinal(last, finalNone), to) + U"요";
        }
    }
    return std::nullopt;
}

// Answer words and pronouns are replaced first, since they can stand within a sentence; the ending
// rules apply only where a clause or sentence stops. One-syllable words other than 줘 and 봐 are too
// ambiguous to change.
std::u32string fixWord(const std::u32string& word, bool sentenceStart, std::optional<char32_t> next) {
    static const Table endings{{U"아니야", U"아니에요"}, {U"이야", U"이에요"}, {U"줄게", U"드릴게요"}, {U"구나", U"군요"},
                               {U"겠다", U"겠어요"},     {U"줘", U"주세요"},   {U"봐", U"보세요"},     {U"지", U"죠"}};
    static const std::vector<std::u32string_view> jiNouns{U"까지", U"가지", U"메시지", U"메세지", U"이미지",
                                                          U"페이지", U"휴지", U"의지", U"마지"};
    static constexpr std::u32string_view addYo = U"아어여해돼와워져써게네래대까걸데나가려든군때";

    if (word.empty() || !hangul(word.back())) return word;
    if (sentenceStart && (word == U"응" || word == U"어" || word == U"그래") && next && oneOf(*next, U",.!")) return U"네";
    if (auto whole = replaced(exact(true), word)) return *whole;
    const bool endsHere = !next || oneOf(*next, U".!?,~") || lineBreak(*next);
    if (!endsHere || !(word.size() >= 2 || word == U"줘" || word == U"봐")) return word;
    // Nouns that happen to end in 지 must not be taken for the casual ending, or 메시지 would become
    // 메시죠.
    if (word.back() == U'지') {
        for (const auto noun : jiNouns) {
            if (endsWith(word, noun)) return word;
        }
    }
    for (const auto& [key, value] : endings) {
        // Before a comma 지 usually links two clauses, so it stays.
        if (next == U',' && key == U"지") continue;
        if (endsWith(word, key)) return cut(word, key.size()) + std::u32string(value);
    }
    // Past this point a comma no longer counts as an end; the remaining rules need a real sentence
    // end.
    if (next == U',') return word;
    if (auto polite = haeyo(word)) return *polite;
    if (word.back() == U'야') {
        const std::u32string base = cut(word, 1);
        return base + particle32(base, "이에요", "예요");
    }
    if (oneOf(word.back(), addYo)) return word + U"요";
    return word;
}

std::string fix(std::string_view text) { return Endings::rewrite(text, fixWord); }

}  // namespace Jondaet

namespace AssistantPrompt {

std::string natural(std::string_view text, bool polite) {
    // The first phrase matching the end of a part is applied, so the long "뚜렷한 이유 없음" has to stand
    // before "없음". "메모리 넉넉함" becomes "메모리 넉넉해", and the polite pass makes it "메모리 넉넉해요".
    static const std::vector<std::pair<std::string_view, std::string_view>> phrases{
        {"뚜렷한 이유 없음", "뚜렷한 이유는 없어"}, {"있음", "있어"}, {"없음", "없어"},       {"넉넉함", "넉넉해"},
        {"괜찮음", "괜찮아"}, {"부족함", "부족해"}, {"바쁨", "바빠"}, {"켜 둠", "켜 둬서"}, {"거의 참", "거의 찼어"},
        {"필요", "필요해"},   {"중", "중이야"},     {"이유", "이유야"}};
    std::string out;
    std::string_view rest = text;
    while (true) {
        const auto comma = rest.find(", ");
        std::string part(rest.substr(0, comma));
        for (const auto& [from, to] : phrases) {
            if (part.ends_with(from)) {
                part = part.substr(0, part.size() - from.size()) + std::string(to);
                break;
            }
        }
        out += part;
        if (comma == std::string_view::npos) break;
        out += ", ";
        rest = rest.substr(comma + 2);
    }
    return polite ? Jondaet::fix(out) : out;
}

}  // namespace AssistantPrompt

}  // namespace kettlemoor
