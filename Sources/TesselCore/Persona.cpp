/*
 * Settles which speaking style and cries a character has, and decorates its lines with them.
 * Persona::resolve picks the style and makes sure there are cries; dress then adds a cry or,
 * through flavor, an opening or closing word. These picks come from a hash of the line and the
 * local date, not from a random source, so a line looks the same all day and may change the next.
 * cleanCries and oneLine squeeze text into short single lines, and the free functions give each
 * style its name, words, rule and example.
 */
#include "TesselCore/Persona.hpp"

#include <memory>

#include <fmt/format.h>
#include <unicode/calendar.h>
#include <unicode/uchar.h>

#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace tessel {

namespace {

constexpr std::string_view tanCatID = "original-tan-cat";

bool isTanCat(const std::optional<std::string>& id) { return id && *id == tanCatID; }

// The characters that the pattern "\s" matches: tab, line feed, form feed, carriage return and
// the Unicode separators (Zs, Zl, Zp).
bool isSpace(char32_t c) {
    if (c == U'\t' || c == U'\n' || c == U'\f' || c == U'\r') return true;
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_SPACE_SEPARATOR || type == U_LINE_SEPARATOR || type == U_PARAGRAPH_SEPARATOR;
}

// Returns a view into text, so the caller must keep text alive. Only ' ' is trimmed, which is
// enough for oneLine because it has already turned the other blanks into that character.
std::string_view trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    // Without this, text made only of blanks would make substr throw, as npos lies past the end.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Year, month and day of a moment in the user's calendar and time zone; 0 for what the calendar
// cannot tell.
struct LocalDate {
    std::int32_t year = 0, month = 0, day = 0;
};

// Without a calendar the date stays 0-0-0, and dayHash then depends on the text alone.
LocalDate localDate(Persona::Day day) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status) || !calendar) return {};
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(day.time_since_epoch()).count();
    calendar->setTime(static_cast<UDate>(millis), status);
    LocalDate date;
    const auto field = [&](UCalendarDateFields which) {
        // Each field has its own status, because ICU calls do nothing once handed a failed one;
        // one unreadable field does not spoil the next.
        UErrorCode fieldStatus = U_ZERO_ERROR;
        const std::int32_t value = calendar->get(which, fieldStatus);
        return U_FAILURE(fieldStatus) ? 0 : value;
    };
    if (U_FAILURE(status)) return date;
    date.year = field(UCAL_YEAR);
    // ICU counts months from 0, so January becomes 1.
    date.month = field(UCAL_MONTH) + 1;
    date.day = field(UCAL_DATE);
    return date;
}

}  // namespace

std::string_view rawValue(PersonaStyle style) {
    switch (style) {
        case PersonaStyle::auto_: return "auto";
        case PersonaStyle::friendly: return "friendly";
        case PersonaStyle::calm: return "calm";
        case PersonaStyle::shy: return "shy";
        case PersonaStyle::proud: return "proud";
        case PersonaStyle::bright: return "bright";
        case PersonaStyle::polite: return "polite";
        case PersonaStyle::cry: return "cry";
    }
    return "auto";
}

std::string label(PersonaStyle style) {
    switch (style) {
        case PersonaStyle::auto_: return L("캐릭터 기본");
        case PersonaStyle::friendly: return L("다정한 반말");
        case PersonaStyle::calm: return L("담백한 반말");
        case PersonaStyle::shy: return L("수줍은 반말");
        case PersonaStyle::proud: return L("도도한 반말");
        case PersonaStyle::bright: return L("씩씩한 반말");
        case PersonaStyle::polite: return L("존댓말");
        case PersonaStyle::cry: return L("울음소리 말투");
    }
    return {};
}

// The words carry their own spacing, a blank after a lead and before a tail, because flavor joins
// them to the line with nothing between. An empty list means that flavor leaves the line alone.
std::vector<std::string> leads(PersonaStyle style) {
    switch (style) {
        case PersonaStyle::auto_:
        case PersonaStyle::friendly: return {L("있지, "), L("저기, ")};
        case PersonaStyle::shy: return {L("저, 저기… "), L("그, 그게… ")};
        case PersonaStyle::proud: return {L("흥, "), L("뭐, ")};
        case PersonaStyle::bright: return {L("좋아! "), L("자! ")};
        case PersonaStyle::calm:
        case PersonaStyle::polite:
        case PersonaStyle::cry: return {};
    }
    return {};
}

std::vector<std::string> tails(PersonaStyle style) {
    switch (style) {
        case PersonaStyle::auto_:
        case PersonaStyle::friendly: return {L(" 헤헤"), L(" 히히")};
        case PersonaStyle::shy: return {L(" (부끄)"), L(" …헤헤")};
        case PersonaStyle::proud: return {L(" 에헴"), L(" 흥")};
        case PersonaStyle::bright: return {L(" 파이팅!"), L(" 아자!")};
        case PersonaStyle::calm:
        case PersonaStyle::polite:
        case PersonaStyle::cry: return {};
    }
    return {};
}

bool banmal(PersonaStyle style) { return style != PersonaStyle::polite; }

// Not passed through L, unlike label, so the text is the same in every interface language. cry
// shares the friendly rule because its sounds are added afterwards by dress.
std::string_view rule(PersonaStyle style) {
    switch (style) {
        case PersonaStyle::auto_:
        case PersonaStyle::friendly:
        case PersonaStyle::cry: return "똑똑하고 다정한 친구처럼 담백한 반말로 말해. 감탄사는 거의 쓰지 마.";
        case PersonaStyle::calm: return "감정 표현 없이 담백한 반말로 말해. 감탄사, 이모지, 느낌표는 쓰지 마.";
        case PersonaStyle::shy: return "조금 수줍은 반말로 말해. 말끝을 가끔 흐려도 돼.";
        case PersonaStyle::proud: return "조금 도도하지만 결국 챙겨 주는 반말로 말해.";
        case PersonaStyle::bright: return "기운차고 씩씩한 반말로 말해.";
        case PersonaStyle::polite: return "부드러운 해요체 존댓말로만 말해. 반말 어미(~야, ~어, ~해)는 쓰지 마.";
    }
    return {};
}

std::string_view example(PersonaStyle style) {
    switch (style) {
        case PersonaStyle::auto_:
        case PersonaStyle::friendly:
        case PersonaStyle::cry: return "식물학으로는 과일이야. 요리할 때는 채소처럼 써.";
        case PersonaStyle::calm: return "식물학으로는 과일이야. 요리에서는 채소로 다뤄.";
        case PersonaStyle::shy: return "음, 식물학으로는 과일이야. 요리할 때는 채소처럼 쓰지만.";
        case PersonaStyle::proud: return "식물학으로는 과일이야. 요리할 땐 채소 취급이지만, 그 정도는 알아 둬.";
        case PersonaStyle::bright: return "식물학으로는 과일이야! 요리할 때는 채소처럼 써.";
        case PersonaStyle::polite: return "식물학으로는 과일이에요. 요리할 때는 채소처럼 써요.";
    }
    return {};
}

// A chosen style other than auto_ wins, then the character's own unless that is auto_ too, then
// the preset, which never gives auto_. With auto_ chosen and no own style, a dog becomes friendly
// and, if cries is empty, gets dogCries.
Persona Persona::resolve(std::string name, SpriteCharacter character, const std::optional<std::string>& id,
                         PersonaStyle chosen, std::optional<PersonaStyle> own, std::vector<std::string> cries) {
    PersonaStyle style = chosen;
    if (chosen == PersonaStyle::auto_) {
        style = own && *own != PersonaStyle::auto_ ? *own : preset(character, id);
    }
    if (cries.empty()) cries = defaultCries(character, id);
    return Persona{std::move(name), style, std::move(cries)};
}

PersonaStyle Persona::preset(SpriteCharacter character, const std::optional<std::string>& id) {
    switch (character) {
        case SpriteCharacter::dog:
        case SpriteCharacter::custom: return PersonaStyle::friendly;
        case SpriteCharacter::cat: return PersonaStyle::proud;
        case SpriteCharacter::original: return isTanCat(id) ? PersonaStyle::proud : PersonaStyle::friendly;
    }
    return PersonaStyle::friendly;
}

std::vector<std::string> Persona::defaultCries(SpriteCharacter character, const std::optional<std::string>& id) {
    switch (character) {
        case SpriteCharacter::dog: return dogCries();
        case SpriteCharacter::custom: return neutralCries();
        case SpriteCharacter::cat: return catCries();
        case SpriteCharacter::original: return isTanCat(id) ? catCries() : neutralCries();
    }
    return neutralCries();
}

const std::vector<std::string>& Persona::dogCries() {
    // Built on the first call and kept for the whole run, so L is asked once, and callers may hold
    // the reference.
    static const std::vector<std::string> cries = {L("멍!"), L("왕왕"), L("끄응…")};
    return cries;
}

const std::vector<std::string>& Persona::catCries() {
    static const std::vector<std::string> cries = {L("냐앙"), L("먀?"), L("냥냥")};
    return cries;
}

const std::vector<std::string>& Persona::neutralCries() {
    static const std::vector<std::string> cries = {L("음!"), L("오!"), L("흠흠")};
    return cries;
}

// Keeps the first six cries that have 1 to 8 characters once squeezed by oneLine. Longer ones are
// dropped, not cut, and dropped ones do not use up a place. No list, or none that fits, gives an
// empty result, which resolve replaces with the defaults.
std::vector<std::string> Persona::cleanCries(const std::optional<std::vector<std::string>>& cries) {
    constexpr std::size_t most = 6, longest = 8;
    std::vector<std::string> kept;
    if (!cries) return kept;
    for (const std::string& cry : *cries) {
        std::string line = oneLine(cry, std::string::npos);
        const std::size_t count = text::characterCount(line);
        if (count < 1 || count > longest) continue;
        kept.push_back(std::move(line));
        if (kept.size() == most) break;
    }
    return kept;
}

// Each run of blanks and control characters becomes one space, so " a\n\tb " turns into "a b". The
// length limit is applied after that, so squeezed blanks do not count towards it.
std::string Persona::oneLine(std::string_view text, std::size_t max) {
    std::u32string squeezed;
    bool inSpace = false;
    for (char32_t c : text::codePoints(text)) {
        if (text::isControl(c) || isSpace(c)) {
            if (!inSpace) squeezed.push_back(U' ');
            inSpace = true;
        } else {
            squeezed.push_back(c);
            inSpace = false;
        }
    }
    // The view is copied into line within this statement, before the encoded text it points into
    // is gone.
    const std::string line(trimmedBlanks(text::encodeUTF8(squeezed)));
    // Trimmed again because the cut may fall just after a space.
    return std::string(trimmedBlanks(text::prefix(line, max)));
}

// The key is the text followed by the local year, month and day, so the value changes at the
// user's midnight. Multiplication wraps modulo 2^32, which unsigned arithmetic allows.
std::uint32_t Persona::dayHash(std::string_view text, Day day) {
    const LocalDate date = localDate(day);
    const std::string key = fmt::format("{}{}-{}-{}", text, date.year, date.month, date.day);
    std::uint32_t hash = 2166136261u;
    for (unsigned char byte : key) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

// The reference leads into cries or the static neutral list, so it holds only while this Persona
// lives and its cries stay unchanged. The neutral list also keeps the modulo from dividing by
// zero. Hash 7 with three cries picks index 1.
const std::string& Persona::sound(std::string_view line, Day day) const {
    const std::vector<std::string>& list = cries.empty() ? neutralCries() : cries;
    return list[dayHash(line, day) % list.size()];
}

// The cry style adds a sound whatever flair says: a short single line goes in brackets after it,
// while a longer or multi-line one starts on the line below, unbracketed. Other styles change the
// line only when flair is set.
std::string Persona::dress(std::string_view line, bool flair, Day day) const {
    if (style == PersonaStyle::cry) {
        const bool fits = text::characterCount(line) <= longDress && line.find('\n') == std::string_view::npos;
        return fits ? fmt::format("{} ({})", sound(line, day), line) : fmt::format("{}\n{}", sound(line, day), line);
    }
    return flair ? flavor(line, day) : std::string(line);
}

// Adds the sound in any style, without the length and line break checks that dress makes.
std::string Persona::exclaim(std::string_view line, Day day) const {
    return fmt::format("{} ({})", sound(line, day), line);
}

// Decorates about one line in four. The low two bits of the hash decide whether, the next bit
// chooses tail or lead, and the rest choose the word, so the choices do not share bits. For
// friendly, hash 12 passes, has bit 4 set and gives 12 >> 3 = 1, the second tail; hash 8 gives the
// second lead.
std::string Persona::flavor(std::string_view line, Day day) const {
    const std::uint32_t h = dayHash(line, day);
    if (h % 4 != 0) return std::string(line);
    const bool useTail = (h & 4u) != 0;
    const std::vector<std::string> words = useTail ? tails(style) : leads(style);
    if (words.empty()) return std::string(line);
    const std::string& word = words[(h >> 3) % words.size()];
    return useTail ? std::string(line) + word : word + std::string(line);
}

}  // namespace tessel
