#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tessel {

// One value inserted into a localised text: a text for "%@", a number for "%d", "%ld", "%.1f"...
class LocalizedValue {
public:
    LocalizedValue(std::string text) : value_(std::move(text)) {}
    LocalizedValue(std::string_view text) : value_(std::string(text)) {}
    LocalizedValue(const char* text) : value_(std::string(text ? text : "")) {}
    template <class Integer>
        requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, bool> &&
                 !std::is_same_v<Integer, char> && !std::is_same_v<Integer, char8_t> &&
                 !std::is_same_v<Integer, char16_t> && !std::is_same_v<Integer, char32_t> &&
                 !std::is_same_v<Integer, wchar_t>)
    LocalizedValue(Integer number) {
        if constexpr (std::is_signed_v<Integer>)
            value_ = static_cast<std::int64_t>(number);
        else
            value_ = static_cast<std::uint64_t>(number);
    }
    template <class Floating>
        requires std::is_floating_point_v<Floating>
    LocalizedValue(Floating number) : value_(static_cast<double>(number)) {}

    using Storage = std::variant<std::string, std::int64_t, std::uint64_t, double>;
    const Storage& storage() const { return value_; }

private:
    Storage value_;
};

enum class Language { korean, english };

// The language of the texts and the table of translations, fixed when made. A text that counts
// something may have a second translation in the table of singulars, taken when the first number
// put into it is one ("1 friend is out" beside "%lld friends are out"): Korean counts never
// change their noun, English ones do.
class Localizer {
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    Localizer(Language language, Table table, Table singulars = {});

    // The program's localizer, made once (thread-safe) from the environment and the shipped
    // English table; never changes afterwards.
    static const Localizer& shared();

    // Reads the user's language from the environment and, for English, the shipped tables
    // (en.lproj/Localizable.strings and its singulars, en.lproj/Singulars.strings).
    static Localizer fromEnvironment();

    Language language() const { return language_; }

    // The translation of key, or the key itself when there is none.
    std::string_view lookup(std::string_view key) const;

    // The translation of key with the values put in for its placeholders: its singular when the
    // first number among the values is one and the table of singulars has the key.
    std::string text(std::string_view key, std::span<const LocalizedValue> values = {}) const;

private:
    Language language_;
    Table table_;
    Table singulars_;
};

namespace localization {

// The first preferred language: the first entry of LANGUAGE, else LC_ALL, LC_MESSAGES, LANG;
// "en" (alone or followed by "_", "-", ".", "@") is English, anything else Korean.
Language languageFromEnvironment();

// A strings table in the classic form `"key" = "value";` with \" \\ \n \t escapes and /* */ and
// // comments. A malformed entry is skipped; the rest of the table still loads.
Localizer::Table parseStringsTable(std::string_view contents);

// Fills the placeholders of a format with values, in order: "%@" and "%s" take a text; "%d",
// "%i", "%u", "%x", "%X", "%o" with the length modifiers h, hh, l, ll, q, z, t, j take an integer;
// "%f", "%e", "%g", "%a" (any case, with flags, width, precision) take a number; "%1$@" names its
// value by position; "%%" is a percent sign. Numbers use ASCII digits and no grouping. A missing
// value gives nothing, a value of another kind is converted, and "%n" writes nothing: the format
// may come from a translation and is never handed to printf.
std::string format(std::string_view format, std::span<const LocalizedValue> values);

}  // namespace localization

// The text shown to the user for a Korean source text: its translation in the user's language,
// or the Korean text itself, with the values inserted. The key is the text with "%@" for each
// inserted text and the printf-style specifier for each inserted number.
std::string L(std::string_view key);

template <class... Values>
std::string L(std::string_view key, const Values&... values) {
    const LocalizedValue list[] = {LocalizedValue(values)...};
    return Localizer::shared().text(key, list);
}

}  // namespace tessel
