/*
 * Fetches over https with libcurl in two ways. HttpsFetcher::get() makes one request to its fixed
 * host and returns the body whatever the status, while httpsGet() follows redirects itself, with a
 * new handle for each hop and a check of each target. In both, callbacks collect the body and
 * enforce the size limit by returning 0, which makes libcurl abort. httpsGet() also stops answers
 * it does not want to read that way, so it judges a hop by its status and the flags in Hop before
 * it looks at libcurl's result.
 */
#include "Platform/Net/SelfUpdateFetch.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

namespace kettlemoor {
namespace {

// Takes unsigned char because std::tolower is undefined for negative values, which a plain char
// may hold.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::optional<std::string> urlPart(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string text(value);
    // libcurl allocated the string, so it is copied and then released with curl_free().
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
    // Exactly maxBytes still fits: with a limit of 10 and 8 bytes held, 2 more are taken and 3 end
    // the transfer.
    if (body.bytes.size() + length > body.maxBytes) return 0;  // ends the transfer with an error
    body.bytes.append(data, length);
    return length;
}

void initialiseCurl() {
    static std::once_flag once;
    // Threads that arrive during the first call wait until the set-up is done.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// One hop of an HttpsGet: the answer's head decides whether its body is read at all.
struct Hop {
    CURL* handle;
    std::size_t maxBytes;
    // Not owned; null means the transfer cannot be cancelled.
    const std::atomic<bool>* cancelled;
    std::string body = {};
    std::string location = {};  // of a redirect, as sent
    std::map<std::string, std::string> headers = {};
    bool tooLong = false;
};

long responseCode(CURL* handle) {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

std::size_t receiveHeader(char* data, std::size_t size, std::size_t count, void* target) {
    auto& hop = *static_cast<Hop*>(target);
    const std::size_t length = size * count;
    const std::string_view line(data, length);
    if (line.starts_with("HTTP/")) hop.headers.clear();  // a new answer's status line
    if (const auto colon = line.find(':'); colon != std::string_view::npos && !line.starts_with("HTTP/")) {
        const auto value = line.substr(colon + 1);
        const auto start = value.find_first_not_of(" \t");
        // Also strips the line ending: "Location: /new\r\n" leaves " /new\r\n" after the colon,
        // start is 1 and end is 4, which gives "/new".
        const auto end = value.find_last_not_of(" \t\r\n");
        const std::string name = lowered(std::string(line.substr(0, colon)));
        std::string trimmed = start == std::string_view::npos ? "" : std::string(value.substr(start, end - start + 1));
        if (name == "location") hop.location = trimmed;
        hop.headers[name] = std::move(trimmed);
    }
    if (line != "\r\n" && line != "\n") return length;
    // The head is complete: only a 200 answer of an acceptable length is read on.
    if (responseCode(hop.handle) != 200) return 0;
    // Stays -1 when the answer declares no length; receiveBody() then enforces the limit as data
    // arrives.
    curl_off_t declared = -1;
    curl_easy_getinfo(hop.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &declared);
    if (declared > static_cast<curl_off_t>(hop.maxBytes)) {
        hop.tooLong = true;
        return 0;
    }
    return length;
}

std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* target) {
    auto& hop = *static_cast<Hop*>(target);
    const std::size_t length = size * count;
    if (hop.body.size() + length > hop.maxBytes) {
        // Lets httpsGet() tell this abort from a broken stream.
        hop.tooLong = true;
        return 0;
    }
    hop.body.append(data, length);
    return length;
}

// libcurl calls this repeatedly during a transfer, even while no data arrives; a non-zero return
// aborts it.
int progress(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& hop = *static_cast<Hop*>(target);
    return hop.cancelled && hop.cancelled->load() ? 1 : 0;
}

// Ten redirects make at most eleven requests; a further redirect is returned as the answer.
constexpr int maxRedirects = 10;

using TextList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// An empty input gives a null list, which callers test to leave the option unset.
TextList textList(const std::vector<std::string>& lines) {
    TextList list(nullptr, curl_slist_free_all);
    // release() comes first because append returns the same head for an existing list, and reset()
    // must not free it.
    for (const auto& line : lines) list.reset(curl_slist_append(list.release(), line.c_str()));
    return list;
}

// A redirect's Location, which may be relative, against the URL that sent it.
std::optional<std::string> resolved(const std::string& base, const std::string& location) {
    if (location.empty()) return std::nullopt;
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK) return std::nullopt;
    // Setting a relative URL on a handle that already holds one resolves it: path /a/b with
    // location c becomes /a/c.
    if (curl_url_set(url.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK) return std::nullopt;
    return urlPart(url.get(), CURLUPART_URL);
}

}  // namespace

HttpsAnswer httpsGet(const HttpsGet& request) {
    using Outcome = HttpsAnswer::Outcome;
    initialiseCurl();
    if (!request.allowed(request.url)) return {Outcome::refused, 0, request.url, {}};
    using Clock = std::chrono::steady_clock;
    // One deadline for all hops, on a clock that does not jump: with 30 seconds in total and 12
    // spent, the next hop gets 18000 ms.
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(request.totalSeconds));
    // libcurl does not copy these lists, so they must live until the last transfer ends.
    const TextList routes = textList(request.connectTo);
    const TextList headers = textList(request.headers);

    std::string url = request.url;
    for (int redirects = 0;; ++redirects) {
        const auto remaining = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // Must return here, because libcurl takes a timeout of 0 as no limit.
        if (remaining <= 0) return {Outcome::failed, 0, url, {}};
        std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
        if (!handle) return {Outcome::failed, 0, url, {}};
        CURL* h = handle.get();
        // New for each hop, so no header, location or body of an earlier answer carries over.
        Hop hop{.handle = h, .maxBytes = request.maxBytes, .cancelled = request.cancelled};
        const long stallMs = static_cast<long>(request.stallSeconds * 1000);
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);  // followed below, each target checked first
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining));
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, std::min(stallMs, static_cast<long>(remaining)));
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Whole seconds, at least 1, as 0 would turn the stall check off: 2.5 seconds gives 2, and
        // 0.5 gives 1.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, std::max(1L, stallMs / 1000));
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, receiveHeader);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &hop);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, receiveBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &hop);
        // libcurl calls the progress function only when this is off, and cancellation depends on
        // it.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, progress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &hop);
        if (request.caFile) curl_easy_setopt(h, CURLOPT_CAINFO, request.caFile->c_str());
        if (routes) curl_easy_setopt(h, CURLOPT_CONNECT_TO, routes.get());
        if (headers) curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

        const CURLcode result = curl_easy_perform(h);
        const long status = responseCode(h);
        // Tested first, so a cancelled request fails even if its body arrived complete.
        if (request.cancelled && request.cancelled->load()) return {Outcome::failed, status, url, {}};
        // Comes before the status test, since an answer that is too long has status 200 and would
        // otherwise be reported as failed.
        if (hop.tooLong) return {Outcome::tooLong, status, url, {}};
        if (status == 0) return {Outcome::failed, 0, url, {}};
        if (status == 200) {
            if (result != CURLE_OK) return {Outcome::failed, status, url, {}};
            return {Outcome::answered, status, url, std::move(hop.body), std::move(hop.headers)};
        }
        const auto target = resolved(url, hop.location);
        // A 404, or a 3xx without a usable Location, ends here as an answer without a body.
        if (status / 100 != 3 || !target || redirects == maxRedirects)
            return {Outcome::answered, status, url, {}, std::move(hop.headers)};
        url = *target;
        // The target is not contacted; it is returned as the final URL, with the status and
        // headers of the redirect that named it.
        if (!request.allowed(url)) return {Outcome::answered, status, url, {}, std::move(hop.headers)};
    }
}

HttpsFetcher::HttpsFetcher(std::string host, std::optional<std::string> caFile, std::vector<std::string> connectTo)
    : host_(std::move(host)), caFile_(std::move(caFile)), connectTo_(std::move(connectTo)) {
    initialiseCurl();
}

// Compares the host that libcurl parses out, without regard to case, so a host name that appears
// only in the path does not match. A URL that does not parse is refused.
bool HttpsFetcher::allowed(const std::string& url, const std::string& host) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    const auto scheme = urlPart(parsed.get(), CURLUPART_SCHEME);
    const auto urlHost = urlPart(parsed.get(), CURLUPART_HOST);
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
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.seconds * 1000));
    // Ends the transfer early when the declared length is over; collect() covers bodies without a
    // declared length.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    if (caFile_) curl_easy_setopt(h, CURLOPT_CAINFO, caFile_->c_str());
    const TextList routes = textList(connectTo_);
    if (routes) curl_easy_setopt(h, CURLOPT_CONNECT_TO, routes.get());
    // An HTTP error status is still CURLE_OK here, so a 404 page is returned like any other body.
    if (curl_easy_perform(h) != CURLE_OK) return std::nullopt;
    return std::move(body.bytes);
}

}  // namespace kettlemoor
