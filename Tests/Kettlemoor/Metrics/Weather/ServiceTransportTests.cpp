/*
 * Fetches from a local HTTPS server and checks which response header fields come back with the
 * answer. get() sends a request under the public host name, the server's handler picks a reply
 * from the path, and the test reads status, body and headers. Field names are looked up in lower
 * case, and their values have lost the spaces around them.
 */
#include <gtest/gtest.h>

#include "Platform/Net/SelfUpdateFetch.hpp"
#include "Kettlemoor/Updates/SelfUpdate/LocalHttpsServer.hpp"

namespace kettlemoor {
namespace {

using updatetest::LocalHttpsServer;

const std::string tlsFolder = std::string(BW_FIXTURES) + "/manifest-tls";

HttpsAnswer get(const LocalHttpsServer& server, const std::string& path) {
    // The URL and certificate check keep the public host name, while connectTo leads its port 443
    // to the server's port on loopback, so no outside network is needed.
    return httpsGet({
        .url = "https://updates.bramblewick.app" + path,
        .maxBytes = 1000,
        .allowed = [](const std::string&) { return true; },
        .stallSeconds = 5,
        .totalSeconds = 10,
        .caFile = tlsFolder + "/cert.pem",
        .connectTo = {"updates.bramblewick.app:443:127.0.0.1:" + std::to_string(server.port())},
        .headers = {"If-Modified-Since: Tue, 30 Apr 2024 23:00:00 GMT"},
    });
}

TEST(WeatherTransport, AnswersCarryTheirHeaderFieldsWhateverTheStatus) {
    const std::string dates = "Last-Modified: Tue, 30 Apr 2024 23:00:00 GMT\r\n"
                              "EXPIRES:   Wed, 01 May 2024 01:00:00 GMT  \r\n";
    LocalHttpsServer server(tlsFolder, [&](const std::string& path) {
        if (path == "/moved") return LocalHttpsServer::answer(302, "", true, "Location: /fresh\r\n");
        if (path == "/fresh") return LocalHttpsServer::answer(200, "{}", true, "Last-Modified: now\r\n");
        // Reached after the two named paths, since std::stoi throws on text without digits. "/503"
        // becomes "503", a 503 answer with an empty body.
        return LocalHttpsServer::answer(std::stoi(path.substr(1)), path == "/200" ? "{}" : "", true, dates);
    });
    for (const char* path : {"/200", "/304", "/503"}) {
        const auto answer = get(server, path);
        ASSERT_EQ(answer.outcome, HttpsAnswer::Outcome::answered) << path;
        // path is a C string, so path + 1 skips the slash: "/304" is read as 304.
        EXPECT_EQ(answer.status, std::stoi(path + 1)) << path;
        EXPECT_EQ(answer.headers.at("last-modified"), "Tue, 30 Apr 2024 23:00:00 GMT") << path;
        EXPECT_EQ(answer.headers.at("expires"), "Wed, 01 May 2024 01:00:00 GMT") << path;
    }
    // After a redirect only the last answer's fields are kept.
    const auto moved = get(server, "/moved");
    EXPECT_EQ(moved.body, "{}");
    EXPECT_EQ(moved.headers.at("last-modified"), "now");
    EXPECT_EQ(moved.headers.count("location"), 0u);
}

}  // namespace
}  // namespace kettlemoor
