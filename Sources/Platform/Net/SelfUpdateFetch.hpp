#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kettlemoor {

struct FetchLimits {
    double seconds;         // the whole transfer, connection included
    std::size_t maxBytes;   // a longer body ends the transfer as a failure
};

// How the self-update reaches its site. Nothing when the transfer fails.
class UpdateFetcher {
public:
    virtual ~UpdateFetcher() = default;
    virtual std::optional<std::string> get(const std::string& url, const FetchLimits& limits) = 0;
};

// GET over https from one host only: any other scheme or host is refused before a connection
// is made, and redirects are not followed. The body is returned whatever the HTTP status; the
// signature and the digest decide whether it is used.
class HttpsFetcher final : public UpdateFetcher {
public:
    // caFile: a certificate bundle to trust instead of the system's, and connectTo:
    // "HOST:PORT:TO-HOST:TO-PORT" routes (tests serve their own).
    explicit HttpsFetcher(std::string host, std::optional<std::string> caFile = std::nullopt,
                          std::vector<std::string> connectTo = {});

    std::optional<std::string> get(const std::string& url, const FetchLimits& limits) override;

    // Whether url is an https URL on host.
    static bool allowed(const std::string& url, const std::string& host);

private:
    std::string host_;
    std::optional<std::string> caFile_;
    std::vector<std::string> connectTo_;
};

// One GET as the signed manifests need it: redirects are followed only to URLs that allowed
// accepts (nothing is sent anywhere else), the body is read only from a 200 answer, and it is
// cut off one byte past maxBytes, or refused unread when its declared length is over.
struct HttpsGet {
    std::string url;
    std::size_t maxBytes;
    std::function<bool(const std::string&)> allowed;  // the URL and every redirect target
    double stallSeconds;                               // without any data
    double totalSeconds;                               // the whole transfer, redirects included
    const std::atomic<bool>* cancelled = nullptr;
    std::optional<std::string> caFile;    // a certificate bundle to trust instead of the system's
    std::vector<std::string> connectTo;   // "HOST:PORT:TO-HOST:TO-PORT" routes (tests)
    std::vector<std::string> headers = {};  // further request headers, "Name: value"
};

struct HttpsAnswer {
    enum class Outcome {
        answered,  // status and finalURL hold the last answer; body only when the status is 200
        refused,   // the URL itself was not allowed; nothing was sent
        tooLong,   // a 200 answer whose declared length or body is over maxBytes
        failed,    // no connection, TLS, a time-out, a broken stream or cancellation
    };
    Outcome outcome = Outcome::failed;
    long status = 0;
    std::string finalURL;
    std::string body;
    // The last answer's header fields by lower-case name (the last one of a repeated name).
    std::map<std::string, std::string> headers = {};
};

HttpsAnswer httpsGet(const HttpsGet& request);

}  // namespace kettlemoor
