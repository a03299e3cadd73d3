#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor {

// The program's own URL lines: "bramblewick://say?text=…" makes the character say a text, and
// a URL with the host "meet" is a remote-meet invitation.
namespace AssistantURL {

// The trimmed text of a say URL, at most 200 characters; none for any other URL. Scheme and host
// are compared in any case, the query item "text" exactly.
std::optional<std::string> sayText(std::string_view url);

// Whether the URL is an invitation of the remote meet: its host is exactly "meet", whatever the
// scheme.
bool isMeet(std::string_view url);

}  // namespace AssistantURL

}  // namespace kettlemoor
