#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <thread>

#include "Kettlemoor/App/SettingsFile/SetupHandOff.hpp"
#include "SetupTests.hpp"
#include "Support/QtTestApp.hpp"

namespace {

namespace fs = std::filesystem;
namespace SetupHandOff = kettlemoor::SetupHandOff;
using setuptest::TempFolder;

class SetupHandOffTest : public ::testing::Test {
protected:
    void SetUp() override {
        qtTestApp();
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) saved_ = old;
        ::setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    }
    void TearDown() override {
        SetupHandOff::stopListening();
        if (saved_) {
            ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }

    // Runs the hand-over of a second start while this program serves its event loop.
    bool handOver(const std::vector<std::string>& arguments) {
        std::atomic<bool> done = false, taken = false;
        std::thread second([&] {
            taken = SetupHandOff::handToRunningInstance(arguments);
            done = true;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((!done || received_.empty()) && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (done && !taken) break;
        }
        second.join();
        return taken;
    }

    TempFolder runtime_;
    std::optional<std::string> saved_;
    std::vector<std::vector<std::string>> received_;
};

TEST_F(SetupHandOffTest, ASecondStartHandsItsSettingsFileToTheRunningProgram) {
    setuptest::writeBytes(runtime_.path() / "kettlemoor-open", "left by a program that crashed");
    SetupHandOff::listen([this](const std::vector<std::string>& files) { received_.push_back(files); });
    const std::string file = (runtime_.path() / "my setup.BRAMBLEWICK").string();
    EXPECT_TRUE(handOver({"/tmp/picture.png", file, "/tmp/second.bramblewick"}));
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{file}}));
}

TEST_F(SetupHandOffTest, AnInvitationLinkGoesToTheRunningProgramWithTheSettingsFile) {
    SetupHandOff::listen([this](const std::vector<std::string>& files) { received_.push_back(files); });
    const std::string link = "bramblewick://meet?code=ABCDEFGHJKMNP";
    EXPECT_TRUE(handOver({"https://example.org/x", link}));
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{link}}));
    received_.clear();
    const std::string file = (runtime_.path() / "setup.bramblewick").string();
    EXPECT_TRUE(handOver({link, file}));
    EXPECT_EQ(received_, (std::vector<std::vector<std::string>>{{file, link}}));
}

TEST_F(SetupHandOffTest, NothingIsHandedOverWithoutARunningProgramOrASettingsFile) {
    EXPECT_FALSE(handOver({"/tmp/a.bramblewick"}));  // nobody listens
    SetupHandOff::listen([this](const std::vector<std::string>& files) { received_.push_back(files); });
    EXPECT_FALSE(handOver({"/tmp/picture.png", "--qa-defaults"}));
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_FALSE(SetupHandOff::socketPath());
    EXPECT_FALSE(handOver({"/tmp/a.bramblewick"}));
    EXPECT_TRUE(received_.empty());
}

}  // namespace
