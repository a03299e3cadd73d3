#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// One HTTPS exchange, made without cookies or a cache and never following a redirect.
struct HttpsRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The whole exchange, from connecting to the last byte of the answer.
    double timeoutSeconds = 25;
    // A longer answer is a failure, not a shortened body.
    std::size_t maxBytes = 16 << 20;

    // The value of the first header of that name (compared without case); empty when none.
    std::string header(std::string_view name) const;
};

struct HttpsResponse {
    int status = 0;
    // Names in lower case; a repeated header keeps its last value.
    std::map<std::string, std::string> headers;
    std::string body;
};

enum class HttpsFailure { timedOut, network };

using HttpsResult = std::variant<HttpsResponse, HttpsFailure>;
using HttpsTransport = std::function<HttpsResult(const HttpsRequest&)>;

// Blocks the calling thread until the exchange ends; only https addresses are reached.
HttpsResult sendHttps(const HttpsRequest& request);
// The same exchange trusting only the certificates of a PEM file instead of the system's, for a
// local stand-in of a service.
HttpsResult sendHttps(const HttpsRequest& request, const std::string& trustedCertificates);

}  // namespace platform
