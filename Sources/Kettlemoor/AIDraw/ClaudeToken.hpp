#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The personal Claude Code token the user keeps in the desktop keyring: a secret whose
// attributes name the service and the account "setup-token" (the attribute names of the
// program's keyring entries: "server" and "user"). Only read here, never shown or logged.
namespace kettlemoor::ClaudeToken {

inline constexpr std::string_view service = "com.marlo.kettlemoor.claude";
inline constexpr std::string_view account = "setup-token";

// The secret's bytes stored for a service and account, or none when there is none or it cannot
// be read (no keyring, a locked one, access refused).
using Keyring = std::function<std::optional<std::string>(std::string_view service, std::string_view account)>;

// The token under the service: the secret as UTF-8 text; none when there is no secret, or it is
// empty or not UTF-8.
std::optional<std::string> load(std::string_view service);

// The desktop's keyring (the Secret Service on the session bus); the default of load.
std::optional<std::string> desktopSecret(std::string_view service, std::string_view account);

// Makes load read another keyring, for tests; returns the one it replaces.
Keyring setKeyring(Keyring keyring);

}  // namespace kettlemoor::ClaudeToken
