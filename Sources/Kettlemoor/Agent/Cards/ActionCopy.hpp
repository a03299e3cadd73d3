#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"

// The texts an approval card shows for an agent act, and the look at a web address for tricks
// that make it lead somewhere other than where it seems to. Pure functions, safe on any thread.
namespace kettlemoor::ActionCopy {

struct URLScan {
    std::string text;   // the address as shown: hidden characters as markers, harmless escapes decoded
    bool hidden = false;       // a hidden character, written plainly or as percent escapes
    bool encodedHost = false;  // the host (after any user part) holds a "%"
    // Why the part after the scheme is not plain, or why the site name could pass for another.
    std::optional<std::string> oddAuthority;
    friend bool operator==(const URLScan&, const URLScan&) = default;
};

// Invisible or blank characters that can disguise a text: default-ignorable code points, the
// Hangul fillers, the blank braille pattern, every space but U+0020, line and paragraph
// separators, controls and format characters.
bool isHidden(char32_t scalar);
// The text with every hidden character written as "⟦U+XXXX⟧".
std::string visible(std::string_view text);
URLScan scanURL(std::string_view address);

// The host to show for an address: its encoded host, an international name in its ASCII form,
// or the scanned address when no host can be read.
std::string host(std::string_view address);

// The date by an ICU skeleton ("MMMMdEEE") in the program's locale and the local time zone.
std::string formatted(AgentDate date, const char* skeleton);
// Month, day, weekday, day period, hour and minute in the program's locale.
std::string when(AgentDate date);
// Two times of one day share the date: "<when(start)>~<time>"; else "<when(start)> ~ <when(end)>".
std::string range(AgentDate start, AgentDate end);
// "N분 안에 확인" under an hour, else "N시간 안에 확인"; a past expiry counts as 0 minutes.
std::string expiry(AgentDate expiresAt, AgentDate now);
std::string badge(Provenance provenance);

}  // namespace kettlemoor::ActionCopy
