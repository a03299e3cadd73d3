/*
 * Runs a relay on a thread of its own between two pipes and a Unix socket, and checks what comes
 * out at either end. The browser's side carries length-prefixed frames, the program's side JSON
 * lines. The relay opens each connection to the program with a hello line, so a test reads that
 * before anything else.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <future>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "TesselCore/JsonDepth.hpp"
#include "Support/NestedJson.hpp"
#include "TabHost/TabHostRelay.hpp"

namespace tabhost {
namespace {

using namespace std::chrono_literals;

// Unlike NativeFrame::encode this refuses no size, so a test can frame whatever it wants the relay
// to judge.
std::string frame(std::string_view message) {
    const auto length = static_cast<std::uint32_t>(message.size());
    std::string bytes(sizeof length, '\0');
    std::memcpy(bytes.data(), &length, sizeof length);
    return bytes + std::string(message);
}

// A relay between pipes that play the browser and a socket that plays the program.
class RelayRig {
public:
    RelayRig() {
        folder_ = std::filesystem::temp_directory_path() / ("tab-relay-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        ::mkdir(folder_.c_str(), 0700);
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const auto path = (folder_ / "tabs.sock").string();
        std::strcpy(address.sun_path, path.c_str());
        EXPECT_EQ(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        // The socket listens before the relay starts, so the relay's first attempt to connect
        // finds it.
        EXPECT_EQ(::listen(listener_, 1), 0);
        EXPECT_EQ(::pipe(toHost_), 0);
        EXPECT_EQ(::pipe(fromHost_), 0);
        // The relay gets the read end of one pipe and the write end of the other; the rig plays
        // the browser on the two ends left over.
        relay_ = std::make_unique<TabHostRelay>(toHost_[0], fromHost_[1], folder_ / "tabs.sock",
                                                TabExtension::Family::chromium, 4242, 10ms);
        // run() lasts as long as the relay does, so it needs its own thread; the accept below then
        // waits for the relay to connect.
        status_ = std::async(std::launch::async, [this] { return relay_->run(); });
        program_ = ::accept(listener_, nullptr, nullptr);
    }
    ~RelayRig() {
        // Closing the browser's end is what lets run() return. The descriptors the relay uses are
        // closed only after that wait, so none goes away under the running thread.
        if (toHost_[1] >= 0) ::close(toHost_[1]);
        // Once status() has taken the result the future is no longer valid and must not be waited
        // on.
        if (status_.valid()) status_.wait();
        for (const int fd : {toHost_[0], fromHost_[0], fromHost_[1], program_, listener_}) ::close(fd);
        std::filesystem::remove_all(folder_);
    }

    void browserSends(std::string_view bytes) { EXPECT_EQ(::write(toHost_[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
    void browserCloses() {
        ::close(toHost_[1]);
        // Keeps the destructor from closing the same number twice, when it may already belong to
        // another file.
        toHost_[1] = -1;
    }
    void programSends(std::string_view line) {
        std::size_t at = 0;
        while (at < line.size()) {
            // The relay may hang up in the middle of a long line. MSG_NOSIGNAL turns that into an
            // error that ends the loop, where SIGPIPE would end the whole test program.
            const auto n = ::send(program_, line.data() + at, line.size() - at, MSG_NOSIGNAL);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
    }
    void programRestarts() {
        ::close(program_);
        program_ = ::accept(listener_, nullptr, nullptr);
    }
    // The program's next line; empty once the host closed the connection.
    std::string programReads() {
        // Reading byte by byte takes nothing past the newline, so the next call starts at the next
        // line.
        std::string line;
        char c = 0;
        while (::read(program_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    std::string browserReads(std::size_t bytes) {
        std::string got(bytes, '\0');
        std::size_t at = 0;
        // A pipe may hand over fewer bytes than asked for, so reading goes on until all are there;
        // a shorter answer means the pipe ended or failed.
        while (at < bytes) {
            const auto n = ::read(fromHost_[0], got.data() + at, bytes - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        got.resize(at);
        return got;
    }
    bool browserHasNothing() {
        pollfd watched{fromHost_[0], POLLIN, 0};
        return ::poll(&watched, 1, 50) == 0;  // short wait: nothing is to come; what came is there
    }
    // Gives -1 when the relay still runs after a minute. get() empties the future, so this may be
    // called once per rig.
    int status() { return status_.wait_for(60s) == std::future_status::ready ? status_.get() : -1; }

private:
    std::filesystem::path folder_;
    int listener_ = -1;
    int program_ = -1;
    int toHost_[2] = {-1, -1};
    int fromHost_[2] = {-1, -1};
    std::unique_ptr<TabHostRelay> relay_;
    // Declared after relay_ and so destroyed before it: the future of an async call waits for its
    // thread, which still uses the relay.
    std::future<int> status_;
};

TEST(TabHostRelay, RelaysBothWaysAfterSayingWhichBrowserItServes) {
    RelayRig rig;
    EXPECT_EQ(rig.programReads(), R"({"hello":{"family":"chromium","pid":4242}})");

    // The message holds a line break and a space between its members. Passed on byte for byte it
    // would reach the program as two lines, so the relay has to write the JSON anew, and the
    // escaped control character has to stay escaped.
    rig.browserSends(frame(R"({"id": 1,
        "out": "https://example.com/\u001eA title"})"));
    EXPECT_EQ(rig.programReads(), R"({"id":1,"out":"https://example.com/\u001eA title"})") << "one compact line";

    rig.programSends(R"({"id":2,"op":"front"})" "\n");
    EXPECT_EQ(rig.browserReads(frame(R"({"id":2,"op":"front"})").size()), frame(R"({"id":2,"op":"front"})"));

    // The bad line goes first: had the relay sent anything for it, those bytes would stand where
    // the frame with id 3 is expected.
    rig.programSends("not json\n" R"({"id":3,"op":"front"})" "\n");
    EXPECT_EQ(rig.browserReads(frame(R"({"id":3,"op":"front"})").size()), frame(R"({"id":3,"op":"front"})"))
        << "a line that is not an object is dropped";

    rig.browserCloses();
    EXPECT_EQ(rig.status(), 0);
    EXPECT_EQ(rig.programReads(), "") << "the program's connection ends with the browser's";
}

TEST(TabHostRelay, ADamagedMessageEndsTheConnectionCleanly) {
    struct Case {
        const char* name;
        std::string bytes;
        // Set where the damage shows only at the end of the stream; in the other cases the relay
        // must give up while the browser's end is still open.
        bool closeAfter;
    };
    // In the first case the four length bytes read 2,147,483,647 in little-endian order. The last
    // case keeps 7 of 12 bytes: the whole length and 3 of the message's 8.
    const Case cases[] = {
        {"a length over the browser's limit", frame("{}").replace(0, 4, "\xff\xff\xff\x7f"), false},
        {"a message that is not JSON", frame("{oops"), false},
        {"JSON that is not an object", frame("[1,2]"), false},
        {"an object nested past the limit", frame(R"({"a":)" + testsupport::nestedArrays(tessel::jsondepth::limit) + "}"), false},
        {"100,000 levels", frame(R"({"a":)" + testsupport::nestedArrays(100'000) + "}"), false},
        {"1,000,000 levels", frame(R"({"a":)" + testsupport::nestedArrays(1'000'000) + "}"), false},
        {"a stream that ends inside a frame", frame(R"({"id":1})").substr(0, 7), true},
    };
    for (const auto& c : cases) {
        RelayRig rig;
        EXPECT_FALSE(rig.programReads().empty()) << c.name << ": the hello";
        rig.browserSends(c.bytes);
        if (c.closeAfter) rig.browserCloses();
        EXPECT_EQ(rig.status(), 1) << c.name;
        EXPECT_EQ(rig.programReads(), "") << c.name;
    }
}

TEST(TabHostRelay, RelaysMessagesNestedUpToTheLimitAndDropsTheProgramsDeeperLines) {
    // The object is a level of its own, so limit - 1 arrays inside it just reach the limit, and
    // limit arrays are one level too deep.
    const std::string deepest = R"({"a":)" + testsupport::nestedArrays(tessel::jsondepth::limit - 1) + "}";
    RelayRig rig;
    rig.programReads();
    rig.browserSends(frame(deepest));
    EXPECT_EQ(rig.programReads(), deepest);

    for (const std::size_t depth : {tessel::jsondepth::limit, std::size_t{100'000}})
        rig.programSends(R"({"a":)" + testsupport::nestedArrays(depth) + "}\n");
    rig.programSends(deepest + "\n");
    EXPECT_EQ(rig.browserReads(frame(deepest).size()), frame(deepest)) << "deeper lines are dropped, the connection stays";
}

TEST(TabHostRelay, SendsTheBrowserNothingOverItsLimit) {
    RelayRig rig;
    rig.programReads();
    // The padding alone is as long as the limit, and the 10 characters around it take the message
    // over.
    rig.programSends(R"({"pad":")" + std::string(NativeFrame::toBrowserLimit, 'x') + "\"}\n");
    EXPECT_EQ(rig.programReads(), "") << "the host lets go of a program that sends more than a browser takes";
    EXPECT_TRUE(rig.browserHasNothing());
    rig.programRestarts();
    EXPECT_EQ(rig.programReads(), R"({"hello":{"family":"chromium","pid":4242}})");
}

TEST(TabHostRelay, FindsTheProgramAgainAfterItRestarts) {
    RelayRig rig;
    rig.programReads();
    rig.programRestarts();
    EXPECT_EQ(rig.programReads(), R"({"hello":{"family":"chromium","pid":4242}})");
    rig.browserSends(frame(R"({"id":2,"out":"kept"})"));
    EXPECT_EQ(rig.programReads(), R"({"id":2,"out":"kept"})");
}

}  // namespace
}  // namespace tabhost
