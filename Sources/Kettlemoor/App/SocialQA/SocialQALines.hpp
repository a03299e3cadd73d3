#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// The printed lines of the social test run: every line is "QA " and the message, on standard
// error, never on standard output.
struct SocialQALines {
    SocialQALines() = delete;

    static void say(std::string_view message);
    // Where the lines go instead of standard error (each line without its "QA " prefix); empty:
    // back to standard error.
    using Sink = std::function<void(const std::string& message)>;
    static void setSink(Sink sink);

    // ["a", "b"], or [] when empty.
    static std::string list(const std::vector<std::string>& items);
    static std::string flag(bool value) { return value ? "true" : "false"; }
    // printf-style text, with numbers as in the C locale ("5.00") whatever the user's.
    [[gnu::format(printf, 1, 2)]] static std::string format(const char* pattern, ...);
};

}  // namespace kettlemoor
