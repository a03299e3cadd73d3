#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "Platform/Net/SelfUpdateFetch.hpp"
#include "Kettlemoor/Updates/SelfUpdate/LocalHttpsServer.hpp"
#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"
#include "Kettlemoor/Updates/Release/ManifestTestSupport.hpp"

using namespace kettlemoor;
using updatetest::LocalHttpsServer;

namespace {

const std::string tlsFolder = std::string(BW_FIXTURES) + "/manifest-tls";

// The maker's hosts, and one outside the list, all answered by the local server.
UpdateCheck::Transport routedTo(const LocalHttpsServer& server) {
    const std::string port = std::to_string(server.port());
    return UpdateCheck::networkTransport({
        .caFile = tlsFolder + "/cert.pem",
        .connectTo = {"updates.bramblewick.app:443:127.0.0.1:" + port, "bramblewick.app:443:127.0.0.1:" + port,
                      "other.example:443:127.0.0.1:" + port},
    });
}

UpdateError::Code failureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const UpdateError& error) {
        return error.code();
    }
    ADD_FAILURE() << "no UpdateError";
    return UpdateError::swapLost;
}

}  // namespace

TEST(UpdateCheckURL, AllowsOnlyPlainHttpsOnTheMakersTwoHosts) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://updates.bramblewick.app/update.json", true},
        {"https://bramblewick.app/update.json", true},
        {"https://UPDATES.Bramblewick.APP/update.json", true},
        {"https://updates.bramblewick.app", true},
        {"http://updates.bramblewick.app/update.json", false},
        {"HTTPS://updates.bramblewick.app/update.json", false},
        {"https://updates.bramblewick.app:443/update.json", false},
        {"https://updates.bramblewick.app:8443/update.json", false},
        {"https://user@updates.bramblewick.app/update.json", false},
        {"https://user:secret@updates.bramblewick.app/update.json", false},
        {"https://cdn.updates.bramblewick.app/update.json", false},
        {"https://bramblewick.app.other.example/update.json", false},
        {"https://other.example/@updates.bramblewick.app/update.json", false},
        {"https://updates.bramblewick.app./update.json", false},
        {"file:///etc/passwd", false},
        {"not a url", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(UpdateCheck::isAllowed(c.url), c.allowed) << c.url;
}

TEST(UpdateCheckURL, RefusedURLsAreBadHostAndNothingIsRequested) {
    LocalHttpsServer server(tlsFolder, {{"/update.json", "{}"}});
    const UpdateCheck::TransportOverride network(routedTo(server));
    for (const char* url : {"http://updates.bramblewick.app/update.json", "https://updates.bramblewick.app:443/update.json",
                            "https://me@updates.bramblewick.app/update.json", "https://www.bramblewick.app/update.json"}) {
        EXPECT_EQ(failureOf([&] { UpdateCheck::fetch(url, 100); }), UpdateError::badHost) << url;
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST(UpdateCheckResponse, AcceptsOnlyStatus200FromAnAllowedFinalURL) {
    struct Case {
        const char* finalURL;
        long status;
        bool accepted;
    };
    const Case cases[] = {
        {"https://updates.bramblewick.app/update.json", 200, true},
        {"https://updates.bramblewick.app/update.json", 304, false},
        {"https://updates.bramblewick.app/update.json", 204, false},
        {"https://updates.bramblewick.app/update.json", 0, false},
        {"https://other.example/update.json", 200, false},
    };
    for (const auto& c : cases) {
        bool accepted = true;
        try {
            UpdateCheck::checkResponse({c.finalURL, c.status});
        } catch (const UpdateError& error) {
            EXPECT_EQ(error.code(), UpdateError::offline);
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << c.finalURL << " " << c.status;
    }
}

TEST(UpdateCheckFetch, BodyLimitHoldsWithAndWithoutADeclaredLength) {
    const std::string exact(100, 'x');
    const std::string over(101, 'x');
    LocalHttpsServer server(tlsFolder, [&](const std::string& path) {
        if (path == "/exact") return LocalHttpsServer::answer(200, exact);
        if (path == "/exact-undeclared") return LocalHttpsServer::answer(200, exact, false);
        if (path == "/over") return LocalHttpsServer::answer(200, over);
        if (path == "/over-undeclared") return LocalHttpsServer::answer(200, over, false);
        // Declares more than the limit, then sends nothing: refused on the head alone.
        return std::string("HTTP/1.1 200 OK\r\nContent-Length: 101\r\nConnection: close\r\n\r\n");
    });
    const UpdateCheck::TransportOverride network(routedTo(server));
    const std::string base = "https://updates.bramblewick.app";
    EXPECT_EQ(UpdateCheck::fetch(base + "/exact", 100), exact);
    EXPECT_EQ(UpdateCheck::fetch(base + "/exact-undeclared", 100), exact);
    for (const char* path : {"/over", "/over-undeclared", "/declared-only"}) {
        EXPECT_EQ(failureOf([&] { UpdateCheck::fetch(base + path, 100); }), UpdateError::badManifest) << path;
    }
}

TEST(UpdateCheckFetch, AnythingButA200IsOffline) {
    LocalHttpsServer server(tlsFolder, [](const std::string& path) {
        return LocalHttpsServer::answer(std::stoi(path.substr(1)), path == "/204" || path == "/304" ? "" : "body");
    });
    const UpdateCheck::TransportOverride network(routedTo(server));
    for (const char* path : {"/304", "/204", "/500", "/404"}) {
        EXPECT_EQ(failureOf([&] { UpdateCheck::fetch(std::string("https://bramblewick.app") + path, 100); }),
                  UpdateError::offline)
            << path;
    }
}

TEST(UpdateCheckFetch, FollowsRedirectsOnlyWithinTheAllowedHosts) {
    LocalHttpsServer server(tlsFolder, [](const std::string& path) {
        const auto redirect = [](const std::string& to) {
            return LocalHttpsServer::answer(302, "", true, "Location: " + to + "\r\n");
        };
        if (path == "/moved") return redirect("https://updates.bramblewick.app/update.json");
        if (path == "/away") return redirect("https://other.example/stolen");
        if (path == "/plain") return redirect("http://updates.bramblewick.app/update.json");
        return LocalHttpsServer::answer(200, "served " + path);
    });
    const UpdateCheck::TransportOverride network(routedTo(server));
    EXPECT_EQ(UpdateCheck::fetch("https://bramblewick.app/moved", 100), "served /update.json");
    EXPECT_EQ(failureOf([] { UpdateCheck::fetch("https://bramblewick.app/away", 100); }), UpdateError::offline);
    EXPECT_EQ(failureOf([] { UpdateCheck::fetch("https://bramblewick.app/plain", 100); }), UpdateError::offline);
    // Nothing was sent to the host outside the list.
    for (const auto& path : server.requests()) EXPECT_NE(path, "/stolen");
}

TEST(UpdateCheckFetch, AServerThatSendsNothingIsGivenUpOn) {
    // The server answers only once the fetch is over, and the whole fetch's limit is past the
    // test's own: a fetch that missed the stall would not come back.
    std::promise<void> fetched;
    LocalHttpsServer server(tlsFolder, [over = fetched.get_future().share()](const std::string&) {
        over.wait();
        return LocalHttpsServer::answer(200, "late");
    });
    const auto answer = httpsGet({
        .url = "https://updates.bramblewick.app/update.json",
        .maxBytes = 100,
        .allowed = [](const std::string&) { return true; },
        .stallSeconds = 1,
        .totalSeconds = 3600,
        .caFile = tlsFolder + "/cert.pem",
        .connectTo = {"updates.bramblewick.app:443:127.0.0.1:" + std::to_string(server.port())},
    });
    fetched.set_value();
    EXPECT_EQ(answer.outcome, HttpsAnswer::Outcome::failed);
}

TEST(UpdateCheckFetch, NoServerIsOffline) {
    const UpdateCheck::TransportOverride network(UpdateCheck::networkTransport({
        .caFile = tlsFolder + "/cert.pem",
        .connectTo = {"updates.bramblewick.app:443:127.0.0.1:1"},
    }));
    EXPECT_EQ(failureOf([] { UpdateCheck::manifestBytes(UpdateCheck::updateFile, std::nullopt); }), UpdateError::offline);
}

TEST(UpdateCheckSignature, CoversTheExactBytesWithWhiteSpaceAroundTheTextIgnored) {
    const updatetest::SigningKey key;
    const std::string manifest = R"({"build": 7, "notes": "hi"})";
    const std::string signature = key.sign(manifest);
    struct Case {
        const char* what;
        std::string manifest;
        std::string signature;
        bool valid;
    };
    const Case cases[] = {
        {"as signed", manifest, signature, true},
        {"trailing newline", manifest, signature + "\n", true},
        {"spaces around", manifest, "  \t" + signature + " \r\n", true},
        {"empty file", manifest, "", false},
        {"re-formatted JSON", R"({"notes": "hi", "build": 7})", signature, false},
        {"other spacing", R"({"build":7,"notes":"hi"})", signature, false},
        {"line break inside", manifest, signature.substr(0, 40) + "\n" + signature.substr(40), false},
        {"padding missing", manifest, signature.substr(0, signature.size() - 2), false},
        {"not UTF-8", manifest, signature + "\xff", false},
        {"signature of 63 bytes", manifest, updatetest::base64(std::string(63, 'a')), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateCheck::signatureValid(c.manifest, c.signature, updatetest::rawPublicKey(key)), c.valid) << c.what;
    }
    EXPECT_FALSE(UpdateCheck::signatureValid(manifest, signature, UpdateCheck::publicKey)) << "another key";
    EXPECT_FALSE(UpdateCheck::signatureValid(manifest, signature, updatetest::rawPublicKey(key).substr(1))) << "short key";
}

TEST(UpdateCheckSources, AFolderNeedsBothFiles) {
    updatetest::TemporaryFolder folder;
    folder.write("update.json", "{}");
    EXPECT_EQ(failureOf([&] { UpdateCheck::manifestBytes(UpdateCheck::updateFile, folder.path()); }),
              UpdateError::badManifest);
    folder.write("update.json.sig", "c2ln\n");
    const auto bytes = UpdateCheck::manifestBytes(UpdateCheck::updateFile, folder.path());
    EXPECT_EQ(bytes.manifest, "{}");
    EXPECT_EQ(bytes.signature, "c2ln\n");
    std::filesystem::create_directory(folder.path() / "season.json");
    folder.write("season.json.sig", "c2ln");
    EXPECT_EQ(failureOf([&] { UpdateCheck::manifestBytes(UpdateCheck::seasonFile, folder.path()); }),
              UpdateError::badManifest)
        << "a folder in place of the file";
}

TEST(UpdateCheckSources, AFolderIsReadNoFurtherThanOneBytePastTheDownloadCaps) {
    const auto& file = UpdateCheck::updateFile;
    struct Case {
        const char* what;
        std::size_t manifest, signature;  // the files' sizes
        std::size_t manifestRead, signatureRead;
    };
    const Case cases[] = {
        {"both at their caps", file.manifestLimit, file.signatureLimit, file.manifestLimit, file.signatureLimit},
        {"a manifest far over", file.manifestLimit + 5000, 4, file.manifestLimit + 1, 4},
        {"a signature far over", 2, file.signatureLimit + 5000, 2, file.signatureLimit + 1},
    };
    for (const auto& c : cases) {
        updatetest::TemporaryFolder folder;
        folder.write("update.json", std::string(c.manifest, 'm'));
        folder.write("update.json.sig", std::string(c.signature, 's'));
        const auto bytes = UpdateCheck::manifestBytes(file, folder.path());
        EXPECT_EQ(bytes.manifest.size(), c.manifestRead) << c.what;
        EXPECT_EQ(bytes.signature.size(), c.signatureRead) << c.what;
    }
}

TEST(UpdateCheckSources, TheNetworkGivesBothFilesAndTheManifestsFailureWins) {
    struct Case {
        const char* what;
        std::optional<UpdateError::Code> manifestFails, signatureFails;
        std::optional<UpdateError::Code> result;
    };
    const Case cases[] = {
        {"both arrive", {}, {}, {}},
        {"both fail", UpdateError::offline, UpdateError::badManifest, UpdateError::offline},
        {"manifest too big", UpdateError::badManifest, {}, UpdateError::badManifest},
        {"signature fails", {}, UpdateError::offline, UpdateError::offline},
    };
    for (const auto& c : cases) {
        std::vector<std::pair<std::string, std::size_t>> asked;
        std::mutex lock;
        const UpdateCheck::TransportOverride network([&](const UpdateCheck::Request& request) {
            const bool signature = request.url.ends_with(".sig");
            {
                const std::lock_guard held(lock);
                asked.emplace_back(request.url, request.maxBytes);
            }
            if (const auto fails = signature ? c.signatureFails : c.manifestFails) throw UpdateError(*fails);
            return std::string(signature ? "sig" : "json");
        });
        std::optional<UpdateError::Code> result;
        try {
            const auto bytes = UpdateCheck::manifestBytes(UpdateCheck::pluginsFile, std::nullopt);
            EXPECT_EQ(bytes.manifest, "json") << c.what;
            EXPECT_EQ(bytes.signature, "sig") << c.what;
        } catch (const UpdateError& error) {
            result = error.code();
        }
        EXPECT_EQ(result, c.result) << c.what;
        std::sort(asked.begin(), asked.end());
        const decltype(asked) expected{{"https://updates.bramblewick.app/plugins.json", 32'768},
                                       {"https://updates.bramblewick.app/plugins.json.sig", 256}};
        EXPECT_EQ(asked, expected) << c.what;
    }
}

TEST(UpdateCheckSources, AFailedManifestCancelsTheSignatureDownload) {
    std::atomic<bool> signatureCancelled = false;
    const UpdateCheck::TransportOverride network([&](const UpdateCheck::Request& request) -> std::string {
        if (!request.url.ends_with(".sig")) throw UpdateError(UpdateError::offline);
        for (int waited = 0; waited < 60'000 && !signatureCancelled; ++waited) {
            signatureCancelled = request.cancelled && request.cancelled->load();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        throw UpdateError(UpdateError::badManifest);
    });
    EXPECT_EQ(failureOf([] { UpdateCheck::manifestBytes(UpdateCheck::updateFile, std::nullopt); }), UpdateError::offline);
    EXPECT_TRUE(signatureCancelled);
}

TEST(UpdateCheckSources, OtherErrorsOfTheNetworkBecomeOffline) {
    const UpdateCheck::TransportOverride network(
        [](const UpdateCheck::Request&) -> std::string { throw std::runtime_error("socket"); });
    EXPECT_EQ(failureOf([] { UpdateCheck::fetch("https://updates.bramblewick.app/update.json", 10); }),
              UpdateError::offline);
}

TEST(UpdateError, CarriesItsCaseNameAndKoreanMessage) {
    const UpdateError badHost(UpdateError::badHost);
    EXPECT_STREQ(badHost.what(), "badHost");
    EXPECT_EQ(badHost.message(), "업데이트 주소가 브램블윅 사이트가 아니에요.");
    EXPECT_STREQ(UpdateError(UpdateError::swapLost).what(), "swapLost");
    EXPECT_EQ(UpdateError::messageOf(std::runtime_error("x")), "업데이트 서버에 연결하지 못했어요.");
}
