#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// Scrubs a text of secrets before anyone sees it.
namespace Redact {

inline constexpr std::string_view mask = "\u2022\u2022\u2022";

// In order: the phone-push topic (one of up to five characters only where it stands alone, not
// inside a longer word), the home folder (as "~") when at least two characters long, then API
// keys, bearer credentials and e-mail addresses.
std::string scrub(std::string_view text, std::string_view pushTopic, std::string_view home);

}  // namespace Redact

// The plain-text problem report a user sends to the maker, and the mail link that carries it.
struct Diagnostics {
    // The user's own AI, when one is chosen.
    struct OwnAI {
        std::string provider;  // "claude", "chatgpt", "gemini"
        std::string method;    // "cli" or "apiKey"
        std::string model;
    };

    // Everything the report tells, read at the moment it is made.
    struct Facts {
        std::string version;
        std::optional<std::string> build;
        std::string system;
        std::string chip = "-";
        std::optional<std::string> language;
        std::string character;                   // "dog", "custom", "cat", "original"
        std::optional<std::string> characterID;  // the chosen cat or original
        std::optional<OwnAI> ownAI;
        bool onDeviceUsable = false;
        std::optional<std::string> aiFailure;
        std::optional<std::string> integration;
        std::optional<std::string> update;
        std::vector<std::string> packSkipped;
        std::string pushTopic;
        std::string home;

        // The program's state and this machine now.
        static Facts current();
    };

    // Where reports go; a value of the build.
    static constexpr std::string_view supportAddress = "help@bramblewick.app";

    // The scrubbed report, lines joined by "\n" without a trailing one.
    static std::string report(const Facts& facts);
    static std::string report() { return report(Facts::current()); }

    // The processor's model name, or "-".
    static std::string chip();
    // The "mailto:" link with the subject, a prompt and the first 1500 characters of the report.
    static std::string mailURL(std::string_view report);
};

}  // namespace kettlemoor
