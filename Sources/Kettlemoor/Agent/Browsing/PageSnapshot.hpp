#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

// One interactive element of a page as the agent sees it; ref is what the model names to act on it.
struct PageElement {
    std::string ref{};    // "e" and a decimal number, unique within the page
    std::string role{};   // link, button, input, textarea, select, checkbox or radio
    std::string label{};  // at most 80 characters
    std::optional<std::string> href{};        // links only, absolute
    std::optional<std::string> formMethod{};  // lower case, only when the page wrote one
    std::optional<std::string> formAction{};  // every element inside a form, absolute
    std::optional<std::string> inputType{};   // input elements only
    std::optional<std::string> value{};       // "checked"/"" for boxes, chosen option, or the first 60 characters typed
    std::vector<std::string> options{};       // select boxes: their first 20 options

    friend bool operator==(const PageElement&, const PageElement&) = default;
};

// One reading of the page in the agent's browser.
struct PageSnapshot {
    std::string url{};
    std::string title{};
    std::string text{};  // one cleaned line of the page per line
    std::vector<PageElement> elements{};
    std::vector<std::string> frames{};  // http and https frame addresses, sorted, each once

    // The first element whose ref is exactly the given one.
    const PageElement* element(const std::string& ref) const;
    // The page as the model reads it, cut to `limit` characters; the text takes at most half.
    std::string forModel(long limit) const;

    friend bool operator==(const PageSnapshot&, const PageSnapshot&) = default;
};

// The identity of an element on a page, pinned on a web-step card: 64 lower-case hexadecimal
// digits over the fields that say what the element does (not its ref, value or options).
namespace ElementSignature {
std::string make(const PageElement& element, const std::string& pageURL);
}

}  // namespace kettlemoor
