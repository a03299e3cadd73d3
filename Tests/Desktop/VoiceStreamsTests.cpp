// The walkie-talkie's streams against a sound server that takes the connection and never answers,
// as a stopped server does: the caller goes on, and only the stream's own thread waits.
#include "Desktop/Sound/VoiceStreams.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/BlockingCall.hpp"
#include "Platform/ProgramEnd.hpp"
#include "Support/ScopedVariable.hpp"
#include "Support/TempFolder.hpp"

namespace {

// A socket where the sound server would be: it takes connections and says nothing until it lets
// them go, when the client sees the connection closed.
class SilentServer {
public:
    explicit SilentServer(const std::filesystem::path& path) : listener_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
        bound_ = ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 && ::listen(listener_, 4) == 0;
    }
    ~SilentServer() {
        letGo();
        ::close(listener_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    bool bound() const { return bound_; }

    // Waits for a client's connection and keeps it; false when none came in a minute.
    bool takeOne() {
        pollfd ready{listener_, POLLIN, 0};
        if (::poll(&ready, 1, 60000) != 1) return false;
        taken_.push_back(::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC));
        return taken_.back() >= 0;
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

// What a stream said of its open: -1 nothing yet, else whether it opened.
struct Answer {
    std::atomic<int> said = -1;
    std::function<void(bool)> tell() {
        return [this](bool opened) { said = opened; };
    }
};

class VoiceStreams : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.bound());
        // In the sanitizer build a blocking call made on this thread would end the test.
        platform::BlockingCall::markUiThread();
    }
    void TearDown() override {
        server.letGo();
        waitFor([this] { return platform::ProgramEnd::claims() == claimsBefore; });
        platform::BlockingCall::clearUiThreadForTesting();
        platform::ProgramEnd::resetForTesting();
    }
    static void waitFor(const std::function<bool()>& done) {
        while (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    struct Kind {
        const char* name;
        // Opens the stream; the speaker is given a second of sound at once.
        std::function<std::shared_ptr<void>(Answer&)> open;
    };
    static std::vector<Kind> kinds() {
        return {
            {"speaker",
             [](Answer& answer) -> std::shared_ptr<void> {
                 std::shared_ptr<desktop::VoiceSpeaker> speaker = desktop::VoiceSpeaker::open(answer.tell());
                 speaker->play(std::vector<float>(desktop::VoiceSpeaker::mostHeld, 0.1f));
                 EXPECT_EQ(speaker->held(), desktop::VoiceSpeaker::mostHeld) << "the sound waits for the stream";
                 return speaker;
             }},
            {"microphone",
             [](Answer& answer) -> std::shared_ptr<void> {
                 return std::shared_ptr<desktop::VoiceRecorder>(
                     desktop::VoiceRecorder::open(answer.tell(), [](std::string) { ADD_FAILURE() << "sound captured"; }));
             }},
        };
    }

    testsupport::TempFolder folder;
    SilentServer server{folder.path() / "native"};
    testsupport::ScopedVariable pulse{"PULSE_SERVER", ("unix:" + (folder.path() / "native").string()).c_str()};
    const int claimsBefore = platform::ProgramEnd::claims();
};

TEST_F(VoiceStreams, AServerThatDoesNotAnswerHoldsTheStreamsThreadNeverItsOwner) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        Answer answer;
        auto stream = kind.open(answer);
        ASSERT_TRUE(server.takeOne()) << "the stream's thread reached the server";
        EXPECT_EQ(answer.said, -1) << "opening returned while the server said nothing";
        EXPECT_EQ(platform::ProgramEnd::claims(), claimsBefore + 1) << "the end knows of the waiting thread";
        stream.reset();
        EXPECT_EQ(platform::ProgramEnd::claims(), claimsBefore + 1) << "closing did not wait for the thread";
        server.letGo();
        waitFor([this] { return platform::ProgramEnd::claims() == claimsBefore; });
        EXPECT_EQ(answer.said, -1) << "a stream closed before its answer tells nothing";
    }
}

TEST_F(VoiceStreams, AServerThatHangsUpOpensNoStream) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        Answer answer;
        auto stream = kind.open(answer);
        ASSERT_TRUE(server.takeOne());
        server.letGo();
        waitFor([&answer] { return answer.said != -1; });
        EXPECT_EQ(answer.said, 0);
    }
}

TEST_F(VoiceStreams, NoStreamOpensOnceTheEndHasBegun) {
    platform::ProgramEnd::begin();
    Answer answer;
    auto speaker = desktop::VoiceSpeaker::open(answer.tell());
    EXPECT_FALSE(speaker->running());
    EXPECT_EQ(platform::ProgramEnd::claims(), claimsBefore) << "no thread started";
}

}  // namespace
