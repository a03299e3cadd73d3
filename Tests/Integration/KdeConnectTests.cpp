#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Native/NativeActionError.hpp"
#include "Kettlemoor/Phone/KdeConnect.hpp"
#include "Platform/ChildSpawn.hpp"
#include "Support/ScopedVariable.hpp"
#include "Support/TempFolder.hpp"

// Run by tools/kdeconnect-test.sh: a private session bus without services of its own, and the
// path of the stand-in of KDE Connect's daemon.

using namespace kettlemoor;
using Reach = KdeConnect::Reach;

namespace {

// KDE Connect's daemon stood in for with the given phones ("id,name,paired,reachable,texts"),
// owning its name on the bus until the value goes.
class Daemon {
public:
    explicit Daemon(std::vector<std::string> phones) {
        int ends[2];
        if (::pipe(ends) != 0) return;
        platform::ChildSpawn::Plan plan;
        plan.argv = {std::getenv("BW_KDECONNECT_STANDIN")};
        plan.argv.insert(plan.argv.end(), phones.begin(), phones.end());
        plan.output = ends[1];
        pid_ = platform::ChildSpawn::start(plan);
        ::close(ends[1]);
        char c = 0;
        while (::read(ends[0], &c, 1) == 1 && c != '\n') ready_ += c;
        ::close(ends[0]);
    }
    ~Daemon() {
        if (!pid_) return;
        ::kill(*pid_, SIGTERM);
        ::waitpid(*pid_, nullptr, 0);
    }
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;
    bool ready() const { return ready_ == "ready"; }

private:
    std::optional<pid_t> pid_;
    std::string ready_;
};

class KdeConnectPhone : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("BW_KDECONNECT_TEST")) GTEST_SKIP() << "needs tools/kdeconnect-test.sh";
    }

    // A kdeconnect-cli of the test's own that writes its arguments, one a line, and ends with
    // `status`.
    std::string cli(int status) {
        const auto file = folder.path() / "kdeconnect-cli";
        std::ofstream(file) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >>'" << sent().string() << "'\nexit " << status << "\n";
        ::chmod(file.c_str(), 0755);
        return file.string();
    }
    std::filesystem::path sent() const { return folder.path() / "sent"; }
    std::string sentText() const {
        std::ifstream in(sent());
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testsupport::TempFolder folder;
};

TEST_F(KdeConnectPhone, TextsGoOnlyThroughAPairedReachablePhoneThatOffersThem) {
    const KdeConnect::Phone pixel{"b_pixel", "Pixel"};
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> phones;  // none: no KDE Connect at all
        KdeConnect::Found found;
    };
    const Case cases[] = {
        {"no KDE Connect", std::nullopt, {Reach::missing, std::nullopt}},
        {"no phone", std::vector<std::string>{}, {Reach::unpaired, std::nullopt}},
        {"a phone seen but not paired", std::vector<std::string>{"a_tab,Tab,0,1,1"}, {Reach::unpaired, std::nullopt}},
        {"the paired phone is away", std::vector<std::string>{"b_pixel,Pixel,1,0,1"}, {Reach::away, std::nullopt}},
        {"texts switched off on the phone", std::vector<std::string>{"a_tab,Tab,1,1,0"}, {Reach::noTexts, std::nullopt}},
        {"the phone that offers texts", std::vector<std::string>{"a_tab,Tab,1,1,0", "b_pixel,Pixel,1,1,1"},
         {Reach::ready, pixel}},
    };
    for (const Case& c : cases) {
        std::optional<Daemon> daemon;
        if (c.phones) {
            daemon.emplace(*c.phones);
            ASSERT_TRUE(daemon->ready()) << c.name;
        }
        const auto found = KdeConnect::find();
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(KdeConnect::why(found.reach).has_value(), !found.phone) << c.name;
    }
}

TEST_F(KdeConnectPhone, ATextIsHandedToKdeConnectAsOneArgumentPerValue) {
    const KdeConnect::Phone pixel{"b_pixel", "Pixel"};
    EXPECT_EQ(KdeConnect::send(pixel, "010-1234-5678", "--ping 7시에\n봐요", cli(0)), std::nullopt);
    EXPECT_EQ(sentText(), "--device=b_pixel\n--destination=010-1234-5678\n--send-sms=--ping 7시에\n봐요\n");

    std::filesystem::remove(sent());
    EXPECT_EQ(KdeConnect::send(pixel, "010-1234-5678", "안녕", cli(1)), "Pixel 휴대폰으로 문자를 보내지 못했어요.");
    // What is not a phone number never reaches the program.
    std::filesystem::remove(sent());
    EXPECT_EQ(KdeConnect::send(pixel, "--list-devices", "안녕", cli(0)), "전화번호가 아니라서 문자로 보낼 수 없어요: --list-devices");
    EXPECT_FALSE(std::filesystem::exists(sent()));
}

TEST_F(KdeConnectPhone, TheAgentsMessageCardGoesThroughThePhoneOrSaysWhyNot) {
    const auto hands = AgentCenter::PhoneHands::program();
    {
        // Without KDE Connect nothing is sent, and the card says why.
        EXPECT_EQ(hands.sendMessages({"010-1234-5678"}, "7시에 봐요").kind, AgentCenter::MessageSent::Kind::notAllowed);
        try {
            hands.composeMessage({"010-1234-5678"}, "7시에 봐요");
            ADD_FAILURE() << "a compose window was claimed";
        } catch (const NativeActionError& error) {
            EXPECT_EQ(std::string(error.what()), *KdeConnect::why(Reach::missing));
        }
    }
    cli(0);
    const std::string programs = folder.path().string() + ":/usr/bin:/bin";
    const testsupport::ScopedVariable path("PATH", programs.c_str());
    Daemon daemon({"b_pixel,Pixel,1,1,1"});
    ASSERT_TRUE(daemon.ready());
    const auto sent = hands.sendMessages({"010-1111-2222", "010-3333-4444"}, "7시에 봐요");
    EXPECT_EQ(sent.kind, AgentCenter::MessageSent::Kind::sent);
    EXPECT_EQ(sentText(), "--device=b_pixel\n--destination=010-1111-2222\n--send-sms=7시에 봐요\n"
                          "--device=b_pixel\n--destination=010-3333-4444\n--send-sms=7시에 봐요\n");
}

}  // namespace
