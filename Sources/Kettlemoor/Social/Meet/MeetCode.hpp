#pragma once

#include <optional>
#include <string>
#include <string_view>

// Room codes of the remote meet: making them, reading what people type or paste, and the invite
// links that carry them. A code is 12 to 24 characters of A-Z and 0-9; codes made here have 13
// characters of an alphabet without I, O, 0 and 1, so they read back unambiguously.
namespace kettlemoor::MeetCode {

inline constexpr std::string_view alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
inline constexpr std::size_t madeLength = 13;
inline constexpr std::size_t shortest = 12;
inline constexpr std::size_t longest = 24;

// The maker's server: the relay and the invitation page.
inline constexpr std::string_view host = "bramblewick.app";
// The program's own URL scheme, and the host of its meet links.
inline constexpr std::string_view scheme = "bramblewick";

// A new code, each character drawn uniformly from the alphabet by the system's random source.
std::string make();
// The text upper-cased (full mapping: ß becomes SS) and reduced to A-Z and 0-9; none unless 12
// to 24 characters remain. I, O, 0 and 1 stay what they are.
std::optional<std::string> normalized(std::string_view text);
// What the user typed or pasted: an invite link when the trimmed text holds "://" and is a URL,
// else a typed code.
std::optional<std::string> parse(std::string_view text);
// The code of an invite link: bramblewick://meet?code=CODE, or https://<host>/meet.html#CODE.
std::optional<std::string> code(std::string_view url);
// "https://<host>/meet.html#" and the code as given.
std::string link(std::string_view code);

}  // namespace kettlemoor::MeetCode
