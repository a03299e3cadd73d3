/*
 * Downloads a signed manifest and its signature from an allowed host, verifies signatures, and
 * turns failures into UpdateError codes with a user text. Control runs from manifestBytes through
 * fetch, which tests the URL, to the current Transport; the network one calls httpsGet and passes
 * the answer to checkResponse. Given a folder, manifestBytes reads two files instead. Either way
 * the bytes come back unverified, so signatureValid has to accept them before anything is decoded.
 * The transport replacement is shared between threads and guarded by transportLock.
 */
#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Platform/Net/SelfUpdateFetch.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

struct ErrorText {
    const char* name;
    const char* message;
};

// Indexed directly by UpdateError::Code, so the rows must stand in the order of the enum: offline
// is 3 and reads the fourth row. A code added to the enum needs its row at the same position, or
// later codes get the wrong text.
constexpr ErrorText errorTexts[] = {
    {"badHost", "업데이트 주소가 브램블윅 사이트가 아니에요."},
    {"badSignature", "업데이트 서명이 맞지 않아요."},
    {"badManifest", "업데이트 정보를 읽지 못했어요."},
    {"offline", "업데이트 서버에 연결하지 못했어요."},
    {"checksum", "받은 파일이 손상됐어요."},
    {"unzip", "받은 파일을 풀지 못했어요."},
    {"badBundle", "받은 앱이 예상한 버전이 아니에요."},
    {"codesign", "받은 앱의 코드 서명이 맞지 않아요."},
    {"notBundled", "설치된 프로그램으로 실행 중일 때만 스스로 업데이트할 수 있어요."},
    {"notWritable", "앱이 있는 폴더에 쓸 수 없어요."},
    {"swap", "앱을 바꿔 끼우지 못했어요. 지금 앱은 그대로예요."},
    {"swapLost", "앱을 바꿔 끼우다 멈췄어요. 이전 앱은 휴지통이 아니라 앱 폴더에 숨겨져 있어요."},
};

}  // namespace

std::string UpdateError::message() const { return tessel::L(errorTexts[code_].message); }

const char* UpdateError::what() const noexcept { return errorTexts[code_].name; }

std::string UpdateError::messageOf(const std::exception& error) {
    // Any other exception type gets the text of offline, so a caller has something to show
    // whatever was thrown.
    if (const auto* update = dynamic_cast<const UpdateError*>(&error)) return update->message();
    return UpdateError(offline).message();
}

namespace UpdateCheck {
namespace {

std::string lowered(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool hasPart(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    // With flags 0 libcurl does not fill in a default port, so a port counts as present when the
    // URL spells it out, even as 443. A missing part leaves value null, which curl_free accepts.
    const bool present = curl_url_get(url, part, &value, 0) == CURLUE_OK && value;
    curl_free(value);
    return present;
}

std::optional<std::string> part(CURLU* url, CURLUPart which) {
    char* value = nullptr;
    if (curl_url_get(url, which, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string text(value);
    curl_free(value);
    return text;
}

std::mutex transportLock;
std::optional<Transport> replacement;

// Returns a copy, so the lock is released before the transport runs and parallel downloads do not
// wait for one another. A fetch that already has its copy keeps using it after an override ends.
Transport currentTransport() {
    static const Transport network = networkTransport();
    const std::lock_guard lock(transportLock);
    return replacement ? *replacement : network;
}

// A file of the folder mode, read as a download is: at most one byte past the cap, so the
// manifest check refuses a larger file as too big without all of it in memory.
std::string readCapped(const std::filesystem::path& path, std::size_t limit) {
    std::error_code error;
    // The error_code overload reports a missing file as false instead of throwing
    // filesystem_error, so a missing file and a directory both end as badManifest.
    if (!std::filesystem::is_regular_file(path, error)) throw UpdateError(UpdateError::badManifest);
    std::ifstream in(path, std::ios::binary);
    // The extra byte is what reveals an oversized file: with a limit of 256, a 300-byte file
    // yields 257 bytes, while a 256-byte file yields 256.
    std::string bytes(limit + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets both eofbit and failbit, which is the normal case here.
    // Failure without end of file, as when the file could not be opened, is the error.
    if (in.bad() || (!in && !in.eof())) throw UpdateError(UpdateError::badManifest);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

std::string ManifestFile::signatureName() const {
    std::string text(name);
    text.append(".sig");
    return text;
}

std::string ManifestFile::url() const {
    std::string text(site);
    text.append("/").append(name);
    return text;
}

std::string ManifestFile::signatureURL() const {
    std::string text = url();
    text.append(".sig");
    return text;
}

bool isHttpsOn(std::string_view url, std::span<const std::string_view> allowedHosts) {
    // The scheme exactly as written: "HTTPS://" is not "https".
    if (!url.starts_with("https://")) return false;
    // The unique_ptr frees the handle on each of the returns below.
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    const std::string text(url);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
    const auto host = part(parsed.get(), CURLUPART_HOST);
    // Whole-string equality after lowering: capitals in the host are accepted, a subdomain of a
    // listed host is not.
    if (!host || std::find(allowedHosts.begin(), allowedHosts.end(), lowered(*host)) == allowedHosts.end()) return false;
    return !hasPart(parsed.get(), CURLUPART_PORT) && !hasPart(parsed.get(), CURLUPART_USER) &&
           !hasPart(parsed.get(), CURLUPART_PASSWORD);
}

bool isAllowed(std::string_view url) { return isHttpsOn(url, hosts); }

void checkResponse(const Response& response) {
    // The URL is tested again because a redirect may have led away from the one fetch approved.
    // Other success codes, such as 204, are refused too.
    if (!isAllowed(response.finalURL) || response.status != 200) throw UpdateError(UpdateError::offline);
}

Transport networkTransport(NetworkOptions options) {
    return [options = std::move(options)](const Request& request) {
        const auto answer = httpsGet({
            .url = request.url,
            .maxBytes = request.maxBytes,
            .allowed = [](const std::string& url) { return isAllowed(url); },
            .stallSeconds = stallSeconds,
            .totalSeconds = totalSeconds,
            .cancelled = request.cancelled,
            .caFile = options.caFile,
            .connectTo = options.connectTo,
        });
        using Outcome = HttpsAnswer::Outcome;
        // Outcomes without a usable answer leave here as UpdateErrors; an answered request still
        // has to pass checkResponse before its body is returned.
        switch (answer.outcome) {
            case Outcome::refused: throw UpdateError(UpdateError::badHost);
            case Outcome::failed: throw UpdateError(UpdateError::offline);
            case Outcome::tooLong: throw UpdateError(UpdateError::badManifest);
            case Outcome::answered: break;
        }
        checkResponse({answer.finalURL, answer.status});
        return answer.body;
    };
}

TransportOverride::TransportOverride(Transport transport) {
    const std::lock_guard lock(transportLock);
    replacement = std::move(transport);
}

TransportOverride::~TransportOverride() {
    const std::lock_guard lock(transportLock);
    // Clears the replacement rather than restoring an earlier one, so after nested overrides the
    // outer one would be lost.
    replacement.reset();
}

std::string fetch(const std::string& url, std::size_t maxBytes, const std::atomic<bool>* cancelled) {
    // Tested before a transport is chosen, so a replacement transport never sees a disallowed URL
    // either.
    if (!isAllowed(url)) throw UpdateError(UpdateError::badHost);
    try {
        return currentTransport()(Request{url, maxBytes, cancelled});
    } catch (const UpdateError&) {
        // Keeps the specific code, such as badManifest for a body that is too long; the handler
        // below would turn it into offline.
        throw;
    } catch (...) {
        throw UpdateError(UpdateError::offline);
    }
}

ManifestBytes manifestBytes(const ManifestFile& file, const std::optional<std::filesystem::path>& folder) {
    if (folder) {
        return {readCapped(*folder / file.name, file.manifestLimit),
                readCapped(*folder / file.signatureName(), file.signatureLimit)};
    }

    // Declared before the future on purpose. Locals are destroyed in reverse order, and the
    // destructor of a future from std::async waits for its task, so the flag outlives the download
    // that reads it.
    std::atomic<bool> cancelled = false;
    std::future<std::string> signature;
    try {
        // launch::async forces a separate thread; a deferred task would not start until get(),
        // after the manifest had finished.
        signature = std::async(std::launch::async, [&] { return fetch(file.signatureURL(), file.signatureLimit, &cancelled); });
    } catch (const std::system_error&) {
        throw UpdateError(UpdateError::offline);  // no thread to download it on
    }
    std::string manifest;
    try {
        manifest = fetch(file.url(), file.manifestLimit);
    } catch (const UpdateError&) {
        cancelled = true;
        // wait() rather than get(): get() would rethrow the signature's own failure in place of
        // the manifest's.
        signature.wait();
        throw;
    }
    // get() rethrows a failure of the signature download, which therefore surfaces once the
    // manifest has succeeded.
    return {std::move(manifest), signature.get()};
}

bool signatureValid(std::string_view manifest, std::string_view signature, std::string_view publicKey) {
    // The signature text must come through decodeUTF8 unchanged before it is trimmed and decoded
    // as base64. The manifest bytes go to the verification exactly as received.
    if (tessel::text::decodeUTF8(signature) != signature) return false;
    const auto decoded = updatecrypto::decodeBase64(tessel::text::trimmed(signature));
    return decoded && updatecrypto::verifyEd25519(publicKey, *decoded, manifest);
}

platform::Cancellable downloadInBackground(std::function<ManifestBytes()> download,
                                           std::function<void(std::optional<ManifestBytes>)> done) {
    return platform::WorkerPool::shared().runThen(
        platform::MainQueue::shared(),
        [download = std::move(download)]() -> std::optional<ManifestBytes> {
            try {
                return download();
            } catch (const std::exception&) {
                // The reason is dropped here: done sees an empty optional and cannot tell a bad
                // host from a lost connection.
                return std::nullopt;
            }
        },
        std::move(done));
}

}  // namespace UpdateCheck
}  // namespace kettlemoor
