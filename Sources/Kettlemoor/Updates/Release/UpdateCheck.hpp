#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Cancellable.hpp"

namespace kettlemoor {

// A failure of fetching, verifying or installing an update. what() is the case name ("badHost"),
// which is what a caller shows when it writes the error into its own text; message() is the
// user's Korean text.
class UpdateError : public std::exception {
public:
    enum Code : std::uint8_t {
        badHost,
        badSignature,
        badManifest,
        offline,
        checksum,
        unzip,
        badBundle,
        codesign,
        notBundled,
        notWritable,
        swap,
        swapLost,
    };

    // Explicit, so that a bare case is never thrown by mistake: throw UpdateError(UpdateError::offline).
    explicit UpdateError(Code code) : code_(code) {}

    Code code() const { return code_; }
    // Localised each time it is read.
    std::string message() const;
    const char* what() const noexcept override;

    // The message of offline for anything that is not an UpdateError.
    static std::string messageOf(const std::exception& error);

    friend bool operator==(const UpdateError& a, const UpdateError& b) { return a.code_ == b.code_; }

private:
    Code code_;
};

// The one gate through which the maker's signed manifests and the update archive enter the
// program: https on the maker's two hosts only, bounded downloads, and an Ed25519 signature
// over the manifest's exact bytes checked before anything of it is decoded.
namespace UpdateCheck {

inline constexpr std::string_view manifestHost = "updates.bramblewick.app";
// Lower case; a URL's host must equal one of them exactly.
inline constexpr std::array<std::string_view, 2> hosts = {manifestHost, "bramblewick.app"};
// The update site's home page.
inline constexpr std::string_view site = "https://updates.bramblewick.app";

// The maker's Ed25519 public key, raw. A public key: its private half signs the manifests.
inline constexpr std::string_view publicKey{
    "\x26\x9d\x80\x6e\xa8\x60\x6c\xe6\x33\x54\x7a\x50\xc3\x87\xed\x1d"
    "\xb9\x2b\xc4\x18\x52\x71\x83\x0b\x34\x10\xf6\x17\x22\xd0\x50\x8a",
    32};

inline constexpr double stallSeconds = 15;   // a request without data for this long fails
inline constexpr double totalSeconds = 120;  // and every transfer after this long

// One signed manifest on the manifest host, with its detached signature "<name>.sig" beside it.
struct ManifestFile {
    std::string_view name;
    std::size_t manifestLimit;  // the most bytes accepted from the network or a folder
    std::size_t signatureLimit = 256;

    std::string signatureName() const;  // "<name>.sig"
    std::string url() const;            // site + "/" + name
    std::string signatureURL() const;   // url() + ".sig"
};

inline constexpr ManifestFile updateFile{"update.json", 65'536};
inline constexpr ManifestFile pluginsFile{"plugins.json", 32'768};
inline constexpr ManifestFile seasonFile{"season.json", 16'384};
inline constexpr ManifestFile sponsorsFile{"sponsors.json", 65'536};

// Whether url has the scheme exactly "https" as written, a host that in lower case is one of
// allowedHosts (no subdomain), no port (not even 443), and no user name or password.
bool isHttpsOn(std::string_view url, std::span<const std::string_view> allowedHosts);

// Whether url may be fetched: isHttpsOn one of hosts.
bool isAllowed(std::string_view url);

// What a finished request answered, after any redirects.
struct Response {
    std::string finalURL;
    long status = 0;  // 0: not an HTTP answer
};

// Throws UpdateError::offline unless the final URL is allowed and the status is exactly 200.
void checkResponse(const Response& response);

// One request as the network sees it, once its URL has passed isAllowed.
struct Request {
    std::string url;
    std::size_t maxBytes;
    // Set from another thread to end the transfer (it then fails as offline).
    const std::atomic<bool>* cancelled = nullptr;
};

// The body of an accepted answer; throws only UpdateError (offline, badManifest, or badHost when
// the transport itself refuses the URL).
using Transport = std::function<std::string(const Request&)>;

// The real network, shared by every download; requests may run on several threads at once.
struct NetworkOptions {
    std::optional<std::string> caFile;   // trusted instead of the system's certificates (tests)
    std::vector<std::string> connectTo;  // "HOST:PORT:TO-HOST:TO-PORT" routes (tests)
};
Transport networkTransport(NetworkOptions options = {});

// Replaces the network for fetch while it lives (tests). Not nestable; one at a time.
class TransportOverride {
public:
    explicit TransportOverride(Transport transport);
    ~TransportOverride();
    TransportOverride(const TransportOverride&) = delete;
    TransportOverride& operator=(const TransportOverride&) = delete;
};

// The bounded download: badHost before anything is sent when the URL is not allowed; offline
// for no connection, a time-out, a status other than 200, a redirect off the list, a broken
// stream or cancellation; badManifest when the declared length or the body is over maxBytes.
// Throws nothing but UpdateError. Safe to call from several threads at once.
std::string fetch(const std::string& url, std::size_t maxBytes, const std::atomic<bool>* cancelled = nullptr);

struct ManifestBytes {
    std::string manifest;
    std::string signature;
};

// Without a folder: the manifest and its signature fetched at the same time, each with its
// limit; the manifest's failure wins (the signature download is then cancelled), otherwise the
// signature's. With a folder: "<name>" and "<name>.sig" read whole, no size limit; either file
// missing or unreadable throws UpdateError::badManifest, which each manifest maps to its own
// unreadable case. Throws only UpdateError.
ManifestBytes manifestBytes(const ManifestFile& file, const std::optional<std::filesystem::path>& folder);

// The signature file is UTF-8 base64 of a 64-byte Ed25519 signature, white space around it
// ignored; true when it verifies over manifest, unchanged, with the raw 32-byte publicKey.
bool signatureValid(std::string_view manifest, std::string_view signature, std::string_view publicKey);

// Runs download on the shared worker pool and hands its bytes, or none when it threw, to done on
// the program's main queue; cancelling the handle first means done is never called.
platform::Cancellable downloadInBackground(std::function<ManifestBytes()> download,
                                           std::function<void(std::optional<ManifestBytes>)> done);

}  // namespace UpdateCheck
}  // namespace kettlemoor
