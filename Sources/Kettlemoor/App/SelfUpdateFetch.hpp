#pragma once

#include <cstddef>
#include <optional>
#include <string>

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
    // caFile: a certificate bundle to trust instead of the system's (tests serve their own).
    explicit HttpsFetcher(std::string host, std::optional<std::string> caFile = std::nullopt);

    std::optional<std::string> get(const std::string& url, const FetchLimits& limits) override;

    // Whether url is an https URL on host.
    static bool allowed(const std::string& url, const std::string& host);

private:
    std::string host_;
    std::optional<std::string> caFile_;
};

}  // namespace kettlemoor
