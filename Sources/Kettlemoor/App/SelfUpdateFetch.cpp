/*
 * Downloads a body into memory with libcurl, after checking that the URL names the expected host
 * over https. get runs allowed first, then configures a fresh handle whose write callback,
 * collect, fills a Body up to its limit. Failures in get come back as an empty optional, without a
 * reason.
 */
#include "Kettlemoor/App/SelfUpdateFetch.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>

namespace kettlemoor {
namespace {

// tolower needs a value in unsigned char range; a negative char would be undefined behaviour.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// curl allocates the string, so it is copied and then released with curl_free.
std::optional<std::string> urlPart(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string text(value);
    curl_free(value);
    return text;
}

struct Body {
    std::string bytes;
    std::size_t maxBytes;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
    auto& body = *static_cast<Body*>(target);
    const std::size_t length = size * count;
    // Checked before appending, so bytes never grows past the limit. With a limit of 10 and 8
    // held, 2 more fit and 3 do not.
    if (body.bytes.size() + length > body.maxBytes) return 0;  // ends the transfer with an error
    body.bytes.append(data, length);
    return length;
}

}  // namespace

HttpsFetcher::HttpsFetcher(std::string host, std::optional<std::string> caFile)
    : host_(std::move(host)), caFile_(std::move(caFile)) {
    static std::once_flag once;
    // libcurl's global set-up must precede the handles, and call_once keeps several fetchers from
    // repeating it.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HttpsFetcher::allowed(const std::string& url, const std::string& host) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    const auto scheme = urlPart(parsed.get(), CURLUPART_SCHEME);
    const auto urlHost = urlPart(parsed.get(), CURLUPART_HOST);
    // The whole host must match, ignoring case, so a subdomain is refused. A URL without a scheme
    // already failed to parse.
    return scheme && lowered(*scheme) == "https" && urlHost && lowered(*urlHost) == lowered(host);
}

std::optional<std::string> HttpsFetcher::get(const std::string& url, const FetchLimits& limits) {
    if (!allowed(url, host_)) return std::nullopt;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
    if (!handle) return std::nullopt;
    Body body{{}, limits.maxBytes};
    CURL* h = handle.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
    // allowed has seen only this URL, so a redirect could lead to a host it never checked.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.seconds * 1000));
    // Stops early when the server announces too large a size; collect covers bodies whose size is
    // not announced.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    if (caFile_) curl_easy_setopt(h, CURLOPT_CAINFO, caFile_->c_str());
    if (curl_easy_perform(h) != CURLE_OK) return std::nullopt;
    return std::move(body.bytes);
}

}  // namespace kettlemoor
