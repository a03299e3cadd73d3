#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

// What an AI program this program starts gets of its environment: the names on an allow-list,
// never the whole environment less some, so that the tokens and keys of this program and of
// everything else the user runs stay out of it.
namespace kettlemoor::ChildEnvironment {

using Environment = std::map<std::string, std::string>;

// What every program gets: the user's home and names, language and locale, the temporary folder
// and the network's proxies.
inline constexpr std::string_view common[] = {
    "HOME",   "USER", "LOGNAME",     "LANG",       "LANGUAGE", "LC_ALL",      "LC_CTYPE",   "LC_MESSAGES",
    "TMPDIR", "TZ",   "HTTPS_PROXY", "HTTP_PROXY", "NO_PROXY", "https_proxy", "http_proxy", "no_proxy",
};
// What each program's documentation names beside those: its own folder and the certificates of
// a network that inspects its traffic.
inline constexpr std::string_view claude[] = {"CLAUDE_CONFIG_DIR", "NODE_EXTRA_CA_CERTS"};
inline constexpr std::string_view codex[] = {"CODEX_HOME", "CODEX_SQLITE_HOME", "CODEX_CA_CERTIFICATE", "SSL_CERT_FILE"};
inline constexpr std::string_view gemini[] = {"NODE_EXTRA_CA_CERTS"};

// The common names and the program's own taken from `from`, and PATH: the program's folder, the
// folder its link resolves to, the usual places of such programs, then the inherited PATH (the
// system's folders when there is none). A node program finds the node it was installed with.
Environment forProgram(const Environment& from, std::span<const std::string_view> own, const std::string& program);

}  // namespace kettlemoor::ChildEnvironment
