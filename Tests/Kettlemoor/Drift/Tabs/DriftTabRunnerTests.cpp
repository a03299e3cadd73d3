/*
 * Drives a DriftTabRunner over a real local socket, with fake hosts that connect to it from the
 * test itself. Waiting is done through until(), which keeps the Qt event loop turning until a
 * condition holds or a minute has gone. The fixture gives the runner a socket path in a folder of
 * this process and ends the runner before it removes that folder. A fake host must send its hello,
 * and the runner must have read it, before a request can be routed to it; the cases that need a
 * host therefore wait on reaches() first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <nlohmann/json.hpp>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "Kettlemoor/Drift/Tabs/DriftScript.hpp"
#include "Kettlemoor/Drift/Tabs/DriftTabRunner.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "Support/NestedJson.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

using Family = DriftTabRunner::Family;
using Result = DriftTabRunner::Result;

// A condition that already holds returns true without any event being handled. On a timeout the
// condition is asked once more, so one that came true in the last round still counts.
template <typename Done>
bool until(Done done, int ms = 60'000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// A host as the runner sees it: a connection that says hello and answers.
class FakeHost {
public:
    // The connection is made without the event loop, as the system queues it on the listening
    // socket. When the constructor returns the runner may not have read the hello yet.
    FakeHost(const std::filesystem::path& socket, const std::string& hello) {
        socket_.connectToServer(QString::fromStdString(socket.string()));
        socket_.waitForConnected(60'000);
        socket_.write(QByteArray::fromStdString(hello + "\n"));
        socket_.flush();
    }
    // The family is passed on unchecked, so a case can also claim one the runner does not know.
    static std::string hello(std::string_view family, int pid) {
        return nlohmann::json{{"hello", {{"family", family}, {"pid", pid}}}}.dump();
    }
    // Waits for a whole line, as a request may arrive in pieces. Gives nothing if none came within
    // a minute.
    std::optional<nlohmann::json> request() {
        if (!until([&] { return socket_.canReadLine(); })) return std::nullopt;
        return nlohmann::json::parse(socket_.readLine().toStdString());
    }
    // dump() without an indent writes no line breaks, so the added one is the end of exactly one
    // message.
    void reply(const nlohmann::json& message) {
        socket_.write(QByteArray::fromStdString(message.dump() + "\n"));
        socket_.flush();
    }
    void leave() { socket_.disconnectFromServer(); }
    bool connected() const { return socket_.state() == QLocalSocket::ConnectedState; }

private:
    QLocalSocket socket_;
};

class DriftTabRunnerTest : public ::testing::Test {
protected:
    // The process id keeps test programs running side by side apart, and remove_all clears what an
    // earlier process with the same id left. Only the parent folder is made here: the first
    // listen() has to succeed with the socket's own folder still absent.
    void SetUp() override {
        qtTestApp();
        folder_ = std::filesystem::temp_directory_path() / ("tab-runner-" + std::to_string(::getpid())) / "kettlemoor";
        std::filesystem::remove_all(folder_.parent_path());
        std::filesystem::create_directories(folder_.parent_path());
        listen(DriftTabRunner::limitSeconds);
    }
    // A runner that gives up on a host after `limit` seconds: a minute, unless the limit is what
    // a case waits for.
    void listen(double limit) {
        // The old runner is gone before a new one is made on the same path, so the two never hold
        // the socket together.
        runner_.reset();
        runner_ = std::make_unique<DriftTabRunner>(folder_ / "tabs.sock", limit);
        ASSERT_TRUE(runner_->listen());
    }
    void TearDown() override {
        runner_.reset();
        std::filesystem::remove_all(folder_.parent_path());
    }
    // Sends one request and waits for its result. With a host given, the request is read there and
    // answered under its own id, since replies are matched by id; without one, the runner has to
    // end the run by itself. Nothing is returned only if no result came within a minute.
    std::optional<Result> run(Family family, pid_t pid, const std::string& request, FakeHost* answering = nullptr,
                              const nlohmann::json& answer = {}) {
        std::optional<Result> result;
        runner_->run(family, pid, request, [&](Result r) { result = std::move(r); });
        if (answering) {
            const auto asked = answering->request();
            if (asked) {
                auto reply = answer;
                reply["id"] = asked->at("id");
                answering->reply(reply);
            }
        }
        until([&] { return result.has_value(); });
        return result;
    }
    std::filesystem::path socket() const { return folder_ / "tabs.sock"; }

    std::filesystem::path folder_;
    std::unique_ptr<DriftTabRunner> runner_;
};

TEST_F(DriftTabRunnerTest, CarriesARequestToTheExtensionAndItsReplyBack) {
    FakeHost host(socket(), FakeHost::hello("chromium", 7));
    ASSERT_TRUE(until([&] { return runner_->reaches(Family::chromium, 7); }));

    std::optional<Result> result;
    runner_->run(Family::chromium, 7, DriftScript::closeTab("https://a.com/"), [&](Result r) { result = std::move(r); });
    const auto asked = host.request();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->at("op"), "close");
    EXPECT_EQ(asked->at("url"), "https://a.com/");
    // Three replies go out in a row: the request's id, that id plus one, and the request's id
    // again. The text of the first is what the result must hold.
    host.reply({{"id", asked->at("id")}, {"out", "elsewhere"}});
    host.reply({{"id", asked->at("id").get<long long>() + 1}, {"out", "not ours"}});
    host.reply({{"id", asked->at("id")}, {"out", "closed"}});
    ASSERT_TRUE(until([&] { return result.has_value(); }));
    EXPECT_EQ(result->out, "elsewhere") << "the first reply with the request's id ends the run";

    // A second run on the same connection, after the stray replies above, still gets its own
    // answer.
    const auto denied = run(Family::chromium, 7, DriftScript::frontTab(), &host, {{"out", ""}, {"denied", true}});
    ASSERT_TRUE(denied);
    EXPECT_TRUE(denied->denied);
}

TEST_F(DriftTabRunnerTest, ChoosesTheHostOfThatBrowser) {
    FakeHost chrome(socket(), FakeHost::hello("chromium", 7));
    FakeHost brave(socket(), FakeHost::hello("chromium", 8));
    FakeHost firefox(socket(), FakeHost::hello("firefox", 9));
    ASSERT_TRUE(until([&] { return runner_->reaches(Family::firefox, 9) && runner_->reaches(Family::chromium, 8); }));
    struct Case {
        const char* name;
        Family family;
        pid_t pid;
        bool reaches;
    };
    // A host with the very process id is chosen, or else the only host of the family. Chromium has
    // hosts 7 and 8, so 99 could mean either and is not reached; Firefox has just 9, so 99 and
    // even 7 lead to it, although 7 is a Chromium host's id.
    const Case cases[] = {
        {"the host of that process", Family::chromium, 7, true},
        {"another process of a family with two hosts", Family::chromium, 99, false},
        {"the only host of its family", Family::firefox, 99, true},
        {"a process no host serves, of the other family", Family::firefox, 7, true},
    };
    for (const auto& c : cases) EXPECT_EQ(runner_->reaches(c.family, c.pid), c.reaches) << c.name;

    // The literal is split after \x1e because a hex escape takes every hex digit that follows, and
    // B is one.
    const auto reply = run(Family::chromium, 8, DriftScript::frontTab(), &brave, {{"out", "https://brave.com/\x1e" "B"}});
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->out, "https://brave.com/\x1e" "B");
}

TEST_F(DriftTabRunnerTest, EndsEmptyWhenNoExtensionAnswers) {
    FakeHost silent(socket(), FakeHost::hello("chromium", 7));
    FakeHost leaving(socket(), FakeHost::hello("firefox", 8));
    ASSERT_TRUE(until([&] { return runner_->reaches(Family::firefox, 8); }));

    struct Case {
        const char* name;
        std::function<std::optional<Result>()> run;
    };
    // The bodies run in the loop below, in this order, and use up what they share: the first ends
    // the Chromium host, the second the Firefox host, the third replaces the runner itself.
    const Case cases[] = {
        {"no host of the family", [&] {
             silent.leave();
             // Once the runner has noticed the leaving, the run starts with no host at all;
             // otherwise this would be the next case, a host lost on the way.
             until([&] { return !runner_->reaches(Family::chromium, 7); });
             return run(Family::chromium, 7, DriftScript::frontTab());
         }},
        {"the host leaves during the run", [&] {
             std::optional<Result> result;
             runner_->run(Family::firefox, 8, DriftScript::frontTab(), [&](Result r) { result = std::move(r); });
             // Reading the request first makes sure the run has reached the host before it leaves.
             leaving.request();
             leaving.leave();
             until([&] { return result.has_value(); });
             return result;
         }},
        {"the time limit passes", [&] {
             // The new runner knows none of the earlier hosts, so another one connects. It stays
             // connected and never answers, which leaves the limit of 0.2 seconds to end the run.
             listen(0.2);
             FakeHost mute(socket(), FakeHost::hello("chromium", 5));
             until([&] { return runner_->reaches(Family::chromium, 5); });
             return run(Family::chromium, 5, DriftScript::frontTab());
         }},
    };
    for (const auto& c : cases) {
        const auto result = c.run();
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->out, "") << c.name;
        EXPECT_FALSE(result->denied) << c.name;
    }
}

TEST_F(DriftTabRunnerTest, DropsAConnectionThatIsNotAHost) {
    struct Case {
        const char* name;
        std::string first;
    };
    // The first line has to be a hello of a known family. The first case is a well-formed reply,
    // but it comes before any hello.
    const Case cases[] = {
        {"no hello", R"({"id":1,"out":"x"})"},
        {"an unknown family", FakeHost::hello("netscape", 7)},
        {"not JSON", "GET / HTTP/1.0"},
    };
    for (const auto& c : cases) {
        FakeHost stranger(socket(), c.first);
        EXPECT_TRUE(until([&] { return !stranger.connected(); })) << c.name;
        EXPECT_FALSE(runner_->reaches(Family::chromium, 7)) << c.name;
    }
}

TEST_F(DriftTabRunnerTest, TakesNestingUpToTheLimitAndDropsAHostBeyondIt) {
    // The deep part lies in the hello, which the runner reads for its family and process.
    const auto hello = [](std::size_t depth) {
        // The arrays lie inside two objects, the outer one and the hello, which are two levels
        // themselves; hence depth - 2 for a message exactly depth levels deep.
        return R"({"hello":{"family":"chromium","pid":7,"x":)" + testsupport::nestedArrays(depth - 2) + "}}";
    };
    struct Case {
        const char* what;
        std::size_t depth;
        bool kept;
    };
    const Case cases[] = {
        {"to the limit", tessel::jsondepth::limit, true},
        {"one past the limit", tessel::jsondepth::limit + 1, false},
        {"100,000 levels", 100'000, false},
        {"1,000,000 levels", 1'000'000, false},
    };
    for (const auto& c : cases) {
        FakeHost host(socket(), hello(c.depth));
        if (c.kept) {
            EXPECT_TRUE(until([&] { return runner_->reaches(Family::chromium, 7); })) << c.what;
        } else {
            EXPECT_TRUE(until([&] { return !host.connected(); })) << c.what;
            EXPECT_FALSE(runner_->reaches(Family::chromium, 7)) << c.what;
        }
        // Each case uses process 7, so the runner must have forgotten this host before the next
        // one. A host still known from the first case would make the later checks for an unreached
        // host fail.
        host.leave();
        EXPECT_TRUE(until([&] { return !runner_->reaches(Family::chromium, 7); })) << c.what;
    }
}

TEST_F(DriftTabRunnerTest, TakesTheSocketOnlyFromAProgramThatEnded) {
    DriftTabRunner second(socket());
    EXPECT_FALSE(second.listen()) << "another program answers on it";

    runner_.reset();
    // A socket file left behind by a program that ended without closing it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding without listening and then closing leaves the socket file in place with nobody
    // behind it. The bind fails if the path is taken, so it also shows that the runner removed its
    // own file when it ended.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket().c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    EXPECT_TRUE(second.listen());

    second.close();
    // The socket is free again after close(), so only the folder's rights, now open to the group
    // for reading and entering, can make listen() refuse.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                              std::filesystem::perms::group_exec);
    EXPECT_FALSE(second.listen()) << "a folder others may enter";
}

}  // namespace
}  // namespace kettlemoor
