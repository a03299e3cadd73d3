#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Reading JSON from outside the program with its nesting bounded. The library parses without
// recursing, but copying, printing and comparing a value recurse once per level of nesting, so a
// deep enough text would end the program at its first copy; bounded here, they stay shallow.
namespace tessel::jsondepth {

// The deepest nesting of arrays and objects taken from outside. The messages, answers and files
// the program reads nest a handful of levels; this leaves them ample room.
inline constexpr std::size_t limit = 64;

struct Parsed {
    nlohmann::json value;  // discarded when the text is not one JSON value or nests too deep
    bool tooDeep = false;  // the text nests arrays and objects deeper than `limit`
};

namespace detail {

// The library's own tree builder, stopped at the first array or object one level too deep.
class BoundedBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    BoundedBuilder(nlohmann::json& value, std::size_t deepest, bool throws)
        : json_sax_dom_parser(value, throws), deepest_(deepest) {}

    bool start_object(std::size_t size) { return enter() && json_sax_dom_parser::start_object(size); }
    bool start_array(std::size_t size) { return enter() && json_sax_dom_parser::start_array(size); }
    bool end_object() { return leave() && json_sax_dom_parser::end_object(); }
    bool end_array() { return leave() && json_sax_dom_parser::end_array(); }

    bool tooDeep() const { return tooDeep_; }

private:
    bool enter() {
        tooDeep_ = ++depth_ > deepest_;
        return !tooDeep_;
    }
    bool leave() {
        --depth_;
        return true;
    }

    std::size_t deepest_;
    std::size_t depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace detail

// Like nlohmann::json::parse(text, nullptr, false), but a text nested deeper than `deepest` is
// refused as soon as the parser reaches the level past it.
inline Parsed parse(std::string_view text, std::size_t deepest = limit) {
    Parsed parsed;
    detail::BoundedBuilder builder(parsed.value, deepest, false);
    const bool whole = nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
    parsed.tooDeep = builder.tooDeep();
    if (!whole) parsed.value = nlohmann::json(nlohmann::json::value_t::discarded);
    return parsed;
}

// Like nlohmann::json::parse(text): throws the library's parse_error for a text that is not one
// JSON value, and also for one nested deeper than `deepest`, so that a reader which catches the
// library's exceptions refuses both the same way.
inline nlohmann::json parseOrThrow(std::string_view text, std::size_t deepest = limit) {
    nlohmann::json value;
    detail::BoundedBuilder builder(value, deepest, true);
    nlohmann::json::sax_parse(text.data(), text.data() + text.size(), &builder);
    if (builder.tooDeep()) {
        throw nlohmann::json::parse_error::create(
            101, 0, "nested deeper than " + std::to_string(deepest) + " levels", nullptr);
    }
    return value;
}

// The same for text held as bytes, as the settings store keeps it.
inline Parsed parse(std::span<const std::uint8_t> bytes, std::size_t deepest = limit) {
    return parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), deepest);
}
inline nlohmann::json parseOrThrow(std::span<const std::uint8_t> bytes, std::size_t deepest = limit) {
    return parseOrThrow(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), deepest);
}

}  // namespace tessel::jsondepth
