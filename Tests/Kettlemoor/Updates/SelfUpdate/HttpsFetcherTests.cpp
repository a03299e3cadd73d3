/*
 * Runs HttpsFetcher against a real TLS server on the loopback address. The fetcher is given one
 * allowed host and optionally a certificate file to trust, and get returns the body or nothing.
 * The server's connection counter tells a refusal before connecting from a failure after it.
 */
#include <gtest/gtest.h>

#include "Platform/Net/SelfUpdateFetch.hpp"
#include "LocalHttpsServer.hpp"

using namespace kettlemoor;

namespace {

const std::string kFixtures = BW_FIXTURES;

class LocalServer : public updatetest::LocalHttpsServer {
public:
    using Files = std::map<std::string, std::string>;
    explicit LocalServer(Files files) : LocalHttpsServer(kFixtures + "/update-tls", std::move(files)) {}
};

// The second number caps the body in bytes, so the 2048 bytes of /big are too long.
constexpr FetchLimits kLimits{5, 1024};

}  // namespace

TEST(HttpsFetcher, FetchesFromTheSiteOverHttps) {
    LocalServer server(LocalServer::Files{{"/version.json", R"({"build": 3})"}});
    HttpsFetcher fetcher("127.0.0.1", kFixtures + "/update-tls/cert.pem");
    EXPECT_EQ(fetcher.get(server.url("/version.json"), kLimits), R"({"build": 3})");
    // The status is not looked at: the signature or the digest decides.
    EXPECT_EQ(fetcher.get(server.url("/nothing"), kLimits), "missing");
}

TEST(HttpsFetcher, RefusesOtherSchemesAndHostsWithoutConnecting) {
    LocalServer server(LocalServer::Files{{"/version.json", "{}"}});
    HttpsFetcher fetcher("127.0.0.1", kFixtures + "/update-tls/cert.pem");
    const std::string port = std::to_string(server.port());
    const std::string refused[] = {
        "http://127.0.0.1:" + port + "/version.json",
        "ftp://127.0.0.1:" + port + "/version.json",
        "file:///etc/passwd",
        "https://localhost:" + port + "/version.json",
        "https://127.0.0.1.evil.example:" + port + "/version.json",
        "https://user@evil.example:" + port + "/@127.0.0.1/version.json",
        "not a url",
    };
    for (const auto& url : refused) EXPECT_EQ(fetcher.get(url, kLimits), std::nullopt) << url;
    EXPECT_EQ(server.connections(), 0);
}

TEST(HttpsFetcher, FailsOnAnUntrustedCertificateOrATooLongBody) {
    LocalServer server(LocalServer::Files{{"/big", std::string(2048, 'x')}, {"/small", "ok"}});
    HttpsFetcher trusting("127.0.0.1", kFixtures + "/update-tls/cert.pem");
    EXPECT_EQ(trusting.get(server.url("/big"), kLimits), std::nullopt);
    // Without the certificate file the test server is not trusted. /small fits the limit, so its
    // size cannot be the reason for the failure.
    HttpsFetcher systemTrust("127.0.0.1");
    EXPECT_EQ(systemTrust.get(server.url("/small"), kLimits), std::nullopt);
}
