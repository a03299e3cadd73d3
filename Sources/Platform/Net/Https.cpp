/*
 * Makes one blocking HTTPS exchange with libcurl on a handle of its own, so calls share no
 * connection or state. sendHttps() sets the options, then curl_easy_perform() feeds the body to
 * HttpsBody::collect and the header lines to collectHeader(), both writing into locals of the
 * call. An answer with an error status such as 404 is still a response, not a failure.
 */
#include "Platform/Net/Https.hpp"

#include <curl/curl.h>

#include <memory>

#include "Platform/Net/HttpsBody.hpp"

namespace platform {
namespace {

std::string lowerASCII(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Gives a view into the caller's text, so it must not outlive it: " a b\r\n" becomes "a b", and
// text of spaces alone becomes empty.
std::string_view trimmedSpace(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::size_t collectHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto* headers = static_cast<std::map<std::string, std::string>*>(user);
    const std::string_view line(data, size * count);
    // Each answer of the exchange (an interim 100 among them) starts with its status line.
    if (line.starts_with("HTTP/")) headers->clear();
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos) {
        headers->insert_or_assign(lowerASCII(trimmedSpace(line.substr(0, colon))),
                                  std::string(trimmedSpace(line.substr(colon + 1))));
    }
    // Any other count would make libcurl abort the transfer.
    return size * count;
}

}  // namespace

std::string HttpsRequest::header(std::string_view name) const {
    const std::string wanted = lowerASCII(name);
    for (const auto& [key, value] : headers) {
        if (lowerASCII(key) == wanted) return value;
    }
    return {};
}

HttpsResult sendHttps(const HttpsRequest& request) { return sendHttps(request, {}); }

HttpsResult sendHttps(const HttpsRequest& request, const std::string& trustedCertificates) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return HttpsFailure::network;
    // A name with nothing after the colon removes libcurl's own Expect header, so a large body
    // isn't held back for an interim 100 answer.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    for (const auto& [name, value] : request.headers) list = curl_slist_append(list, (name + ": " + value).c_str());
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerList(list, curl_slist_free_all);
    HttpsBody sink{{}, request.maxBytes};
    HttpsResponse response;
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    if (!trustedCertificates.empty()) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, trustedCertificates.c_str());
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000));
    curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headerList.get());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, HttpsBody::collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, collectHeader);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &response.headers);
    if (request.method != "GET" || !request.body.empty()) {
        // libcurl doesn't copy this body; request outlives the transfer, so the pointer holds. The
        // explicit size lets the body contain zero bytes.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OPERATION_TIMEDOUT) return HttpsFailure::timedOut;
    // A body over maxBytes makes the write callback return 0, which libcurl reports as a write
    // error, so it ends here as a network failure.
    if (result != CURLE_OK || sink.overflowed) return HttpsFailure::network;
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.body = std::move(sink.body);
    return response;
}

}  // namespace platform
