/*
 * Runs ShopSummary::fetch from stored key to finished text over real TLS connections to a loopback
 * server. The fixture's folder holds the certificate, which the server presents and the transport
 * trusts; the keyring in memory holds both halves of the key. answered starts a server, sends one
 * search to its port and returns the summary, after which seen gives the request as the server
 * received it. The server's handler and the test share that text under a lock.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "Kettlemoor/Agent/Shop/NaverShopKeychain.hpp"
#include "Kettlemoor/Agent/Shop/ShopSummary.hpp"
#include "Kettlemoor/Mail/LoopbackTlsServer.hpp"
#include "Support/MemoryKeyring.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor {

// The shopping search played by a local HTTPS server with a certificate made for the test and
// trusted by it alone; each server answers one request with a fixed reply.
class ShopSummaryStandIn : public ::testing::Test {
protected:
    // The certificate has to exist before a server or transport uses the folder. A fatal failure
    // here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(mailtest::writeSelfSignedCertificate(folder_.path()));
        keyring_.store(NaverShopKeychain::service, "client-id", "", bytes("my-id"));
        keyring_.store(NaverShopKeychain::service, "client-secret", "", bytes("my-secret"));
    }

    // The keyring stores raw bytes, which also lets a test store a value that is not valid text.
    static platform::SecretStore::Secret bytes(std::string_view text) { return {text.begin(), text.end()}; }

    // The summary of a search answered with this status and body; the request is kept.
    std::string answered(int status, const std::string& body) {
        mailtest::LoopbackTlsServer server(folder_.path(), [&](SSL* tls) {
            std::string got;
            char buffer[4096];
            // One read may return only part of the request, so reading goes on until the blank
            // line that ends the headers. That is the whole request, since a GET here has no body.
            // A result of zero or less means the connection closed or failed, and ends the loop.
            while (got.find("\r\n\r\n") == std::string::npos) {
                const int n = SSL_read(tls, buffer, sizeof buffer);
                if (n <= 0) break;
                got.append(buffer, static_cast<std::size_t>(n));
            }
            {
                // The test is waiting in fetch while this handler runs, so the two are on
                // different threads. The lock covers only the copy and is released before the
                // reply is written.
                const std::lock_guard lock(seenLock_);
                seen_ = got;
            }
            // Content-Length counts bytes, as size() does; a Korean syllable takes three in UTF-8.
            const std::string reply = "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\n" +
                                      "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" +
                                      body;
            SSL_write(tls, reply.data(), static_cast<int>(reply.size()));
        });
        // The result is complete before the local server is destroyed, so the server lasts for the
        // whole exchange.
        return fetch("localhost:" + std::to_string(server.port()));
    }

    std::string fetch(const std::string& host) {
        const std::string trust = (folder_.path() / "cert.pem").string();
        // The path is captured by value, so the transport does not depend on a local variable of
        // this function.
        const platform::HttpsTransport transport = [trust](const platform::HttpsRequest& request) {
            return platform::sendHttps(request, trust);
        };
        return ShopSummary::fetch("무선 이어폰", keyring_, transport, host);
    }

    // Returns a copy made under the lock, so the caller can examine it freely.
    std::string seen() {
        const std::lock_guard lock(seenLock_);
        return seen_;
    }

    testsupport::MemoryKeyring keyring_;

private:
    testsupport::TempFolder folder_{"bw-shop"};
    std::mutex seenLock_;
    std::string seen_;
};

TEST_F(ShopSummaryStandIn, ReportsTheCheapestHitsOfAnAnswer) {
    const std::string body = R"({"items": [
        {"title": "<b>무선</b> 이어폰", "lprice": "15900", "mallName": "쿠팡"},
        {"title": "이어폰 &amp; 케이스", "lprice": "21000", "mallName": "네이버"},
        {"title": "세 번째", "lprice": "30000", "mallName": "G마켓"},
        {"title": "네 번째", "lprice": "40000", "mallName": "11번가"}]})";
    // Titles arrive with tags and entities and leave without them; the fourth item is not listed.
    EXPECT_EQ(answered(200, body), "1. 무선 이어폰 15,900원 (쿠팡)\n2. 이어폰 & 케이스 21,000원 (네이버)\n3. 세 번째 30,000원 (G마켓)");
    const std::string request = seen();
    // Passing another host changes only where the request goes; path and query stay those of the
    // real service.
    EXPECT_TRUE(request.starts_with(
        "GET /v1/search/shop.json?query=%EB%AC%B4%EC%84%A0%20%EC%9D%B4%EC%96%B4%ED%8F%B0&display=5&sort=asc HTTP/1.1\r\n"))
        << request;
    // The line breaks on both sides make this match one whole header line, not part of a longer
    // name or value.
    EXPECT_NE(request.find("\r\nX-Naver-Client-Id: my-id\r\n"), std::string::npos);
    EXPECT_NE(request.find("\r\nX-Naver-Client-Secret: my-secret\r\n"), std::string::npos);
}

TEST_F(ShopSummaryStandIn, SaysWhyEachFailedAnswerGaveNoPrices) {
    struct Case {
        int status;
        std::string body, summary;
    };
    // An empty items list is a successful search without hits, but a 200 without such a list is a
    // failure. A redirect status is reported by its number like any other unexpected one.
    const Case cases[] = {
        {200, R"({"items": []})", "찾은 상품이 없어요"},
        {200, R"({"total": 0})", "네이버 쇼핑이 답하지 못했어요 (200)."},
        {200, "<html>", "네이버 쇼핑이 답하지 못했어요 (200)."},
        {401, R"({"errorCode": "024"})", "네이버 검색 API 키가 맞지 않아요. Client ID와 Secret을 다시 확인해 주세요."},
        {403, "{}", "네이버 개발자센터 애플리케이션에서 '검색' API 사용이 꺼져 있어요."},
        {429, "{}", "네이버 검색 API 하루 사용 한도를 다 썼어요. 내일 다시 확인할게요."},
        {500, "{}", "네이버 쇼핑이 답하지 못했어요 (500)."},
        {302, "", "네이버 쇼핑이 답하지 못했어요 (302)."},
    };
    for (const auto& c : cases) EXPECT_EQ(answered(c.status, c.body), c.summary) << c.status << " " << c.body;
}

TEST_F(ShopSummaryStandIn, NoServerOrAnUntrustedOneIsANetworkFailure) {
    int closedPort = 0;
    {
        // This server exists only to obtain a port number. Once the block ends nothing listens
        // there, so the connection fails.
        mailtest::LoopbackTlsServer closed({}, {});
        closedPort = closed.port();
    }
    const std::string network = "네이버 쇼핑에 연결하지 못했어요. 인터넷 연결을 확인해 주세요.";
    EXPECT_EQ(fetch("localhost:" + std::to_string(closedPort)), network);

    // A server whose certificate the test does not trust gets no request.
    testsupport::TempFolder other{"bw-shop-other"};
    ASSERT_TRUE(mailtest::writeSelfSignedCertificate(other.path()));
    // Declared outside the block because the handler holds a reference to it for as long as the
    // server lives.
    bool talked = false;
    {
        mailtest::LoopbackTlsServer stranger(other.path(), [&](SSL*) { talked = true; });
        EXPECT_EQ(fetch("localhost:" + std::to_string(stranger.port())), network);
    }
    EXPECT_FALSE(talked);
}

TEST_F(ShopSummaryStandIn, WithoutACompleteKeyAsksNothingOfTheService) {
    testsupport::MemoryKeyring empty;
    // With nothing stored the summary is a general hint, not the message asking for a key, and a
    // transport that fails the test when called proves that no request is made.
    EXPECT_EQ(ShopSummary::fetch("x", empty, [](const platform::HttpsRequest&) -> platform::HttpsResult {
        ADD_FAILURE() << "asked without a key";
        return platform::HttpsFailure::network;
    }), "네이버쇼핑과 쿠팡에서 바로 볼 수 있어요");

    // With half a key left, exists still says yes while load gives nothing. The fetch then asks
    // for a key instead of reporting a network failure, so the key is checked before any
    // connection is tried.
    keyring_.remove(NaverShopKeychain::service, "client-id");
    EXPECT_TRUE(NaverShopKeychain::exists(keyring_));
    EXPECT_FALSE(NaverShopKeychain::load(keyring_));
    EXPECT_EQ(fetch("localhost:1"), "네이버 쇼핑 가격을 보려면 developers.naver.com에서 검색 API 키를 받아 비서 설정에 넣어 주세요.");

    // These two bytes are not valid UTF-8, and load treats such a half like a missing one. Storing
    // a proper value again replaces it and makes the key complete.
    keyring_.store(NaverShopKeychain::service, "client-id", "", bytes("\xff\xfe"));
    EXPECT_FALSE(NaverShopKeychain::load(keyring_));
    keyring_.store(NaverShopKeychain::service, "client-id", "", bytes("my-id"));
    const auto key = NaverShopKeychain::load(keyring_);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->clientID, "my-id");
    EXPECT_EQ(key->clientSecret, "my-secret");
}

}  // namespace kettlemoor
