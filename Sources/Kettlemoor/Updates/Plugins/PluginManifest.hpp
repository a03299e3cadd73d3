#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Updates/Plugins/PluginID.hpp"
#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"

namespace kettlemoor {

struct PluginRelease {
    std::string day;                  // "YYYY-MM-DD" as written in the document
    std::optional<std::string> post;  // the announcement, when it passes the link rule

    friend bool operator==(const PluginRelease&, const PluginRelease&) = default;
};

// "plugins.json": the release days of the weekly plugins and where the maker announces them.
struct PluginManifest {
    std::int64_t serial = 0;
    std::string handle;
    std::string profile;                        // the maker's profile page
    std::map<plugins::PluginID, PluginRelease> releases; // weekly plugins only

    friend bool operator==(const PluginManifest&, const PluginManifest&) = default;

    // The manifest that ships with the program.
    static const PluginManifest& bundled();
};

namespace PluginCheck {

// Why a plugins manifest was refused; what() is the case name.
class Failure : public std::exception {
public:
    enum Code : std::uint8_t { tooBig, badSignature, badManifest };
    explicit Failure(Code code) : code_(code) {}
    Code code() const { return code_; }
    const char* what() const noexcept override;

private:
    Code code_;
};

inline constexpr std::string_view socialHost = "instagram.com";
inline constexpr std::string_view socialWWWHost = "www.instagram.com";

// url, unchanged, when it is https (as written) on the social network's bare or www host, with
// no port, user name or password; nothing otherwise.
std::optional<std::string> instagram(const std::optional<std::string>& url);

// The document's manifest; throws Failure::badManifest. Does not look at signatures.
PluginManifest parse(std::string_view json);

// The manifest and signature bytes from the network (UpdateError on failure) or from folder
// (Failure::badManifest when either file is missing or unreadable).
UpdateCheck::ManifestBytes fetch(const std::optional<std::filesystem::path>& folder);

// The manifest once the sizes, the signature and the document pass, in that order.
PluginManifest verify(std::string_view manifest, std::string_view signature, std::string_view publicKey);

}  // namespace PluginCheck
}  // namespace kettlemoor
