// The walkie-talkie's streams against a sound server that takes the connection and never answers
// (a stopped server): neither the caller nor the program's end waits for it.
#include "Desktop/Sound/VoiceStreams.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/BlockingCall.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/ProgramEnd.hpp"
#include "Support/ScopedVariable.hpp"
#include "Support/TempFolder.hpp"

namespace {

// A socket where the sound server would be, which takes connections and says nothing until it is
// let go; the client then sees the connection closed.
class SilentServer {
public:
    explicit SilentServer(const std::filesystem::path& path)
        : listener_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
        bound_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
                 ::listen(listener_, 4) == 0;
    }
    ~SilentServer() {
        letGo();
        ::close(listener_);
    }
    bool bound() const { return bound_; }

    // Waits until a client has connected, and keeps its connection.
    void takeOne() {
        pollfd ready{listener_, POLLIN, 0};
        if (::poll(&ready, 1, -1) == 1) taken_.push_back(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
    }
    void letGo() {
        for (int connection : taken_) ::close(connection);
        taken_.clear();
    }

private:
    int listener_;
    bool bound_ = false;
    std::vector<int> taken_;
};

class VoiceStreams : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.bound());
        // In the sanitizer build, an open that blocked on this thread would end the test.
        platform::BlockingCall::markUiThread();
    }
    void TearDown() override {
        platform::BlockingCall::clearUiThreadForTesting();
        platform::ProgramEnd::resetForTesting();
    }

    // Runs the queue until the condition holds.
    void runUntil(const std::function<bool()>& done) {
        while (!done()) {
            queue.runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    testsupport::TempFolder folder;
    SilentServer server{folder.path() / "native"};
    testsupport::ScopedVariable pulse{"PULSE_SERVER", ("unix:" + (folder.path() / "native").string()).c_str()};
    testsupport::ScopedVariable noSpawn{"PULSE_NO_AUTOSPAWN", "1"};
    platform::ManualQueue queue;
    const int claimsBefore = platform::ProgramEnd::claims();
};

TEST_F(VoiceStreams, OpeningWaitsForTheServerOnItsOwnThreadAndAnswersOnTheQueue) {
    struct Case {
        const char* name;
        std::function<void(std::optional<bool>& opened)> open;
    };
    const Case cases[] = {
        {"speaker",
         [this](std::optional<bool>& opened) {
             desktop::VoiceSpeaker::open(queue, [&opened](auto stream) { opened = stream != nullptr; });
         }},
        {"microphone",
         [this](std::optional<bool>& opened) {
             desktop::VoiceRecorder::open(
                 queue, [](std::string) {}, [&opened](auto stream) { opened = stream != nullptr; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<bool> opened;
        c.open(opened);
        server.takeOne();  // the stream's thread is now waiting for the server's answer
        bool ran = false;
        queue.post([&ran] { ran = true; });
        queue.runPending();
        EXPECT_TRUE(ran) << "the caller's queue runs while the server says nothing";
        EXPECT_FALSE(opened);
        server.letGo();
        runUntil([&] { return opened.has_value(); });
        EXPECT_FALSE(*opened) << "a server that hangs up opens no stream";
        runUntil([this] { return platform::ProgramEnd::claims() == claimsBefore; });
    }
}

TEST_F(VoiceStreams, TheEndGivesUpOnAnOpenAndTheOpenAnswersNothingAfterIt) {
    bool answered = false;
    desktop::VoiceSpeaker::open(queue, [&answered](auto) { answered = true; });
    server.takeOne();
    EXPECT_EQ(platform::ProgramEnd::claims(), claimsBefore + 1) << "the end knows of the open";
    EXPECT_FALSE(platform::ProgramEnd::finish(std::chrono::milliseconds(20), {})) << "given up after its grace";

    desktop::VoiceSpeaker::open(queue, [&answered](auto) { answered = true; });
    EXPECT_EQ(platform::ProgramEnd::claims(), claimsBefore + 1) << "no open starts once the end has begun";

    server.letGo();
    runUntil([this] { return platform::ProgramEnd::claims() == claimsBefore; });
    queue.runPending();
    EXPECT_FALSE(answered);
}

}  // namespace
