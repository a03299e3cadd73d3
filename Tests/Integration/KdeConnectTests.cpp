#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Native/NativeActionError.hpp"
#include "Kettlemoor/Mail/InboxMemory.hpp"
#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/Mail/Phone/ConversationWatch.hpp"
#include "Kettlemoor/Mail/Phone/KdeConnect.hpp"
#include "Kettlemoor/Mail/Phone/TextWatch.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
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
        // Without a pipe no child is started: `pid_` stays empty, ready() is false and the
        // destructor has nothing to end.
        if (::pipe(ends) != 0) return;
        platform::ChildSpawn::Plan plan;
        plan.argv = {std::getenv("BW_KDECONNECT_STANDIN")};
        plan.argv.insert(plan.argv.end(), phones.begin(), phones.end());
        plan.output = ends[1];
        pid_ = platform::ChildSpawn::start(plan);
        ::close(ends[1]);
        // Reads one byte at a time up to the first newline, which is not kept. The parent has
        // closed its own copy of the write end, so a child that dies early gives end of file here
        // instead of a read that never returns, and ready() is then false.
        char c = 0;
        while (::read(ends[0], &c, 1) == 1 && c != '\n') ready_ += c;
        ::close(ends[0]);
    }
    ~Daemon() {
        if (!pid_) return;
        ::kill(*pid_, SIGTERM);
        ::waitpid(*pid_, nullptr, 0);
    }
    // A copy would end and wait for the same process twice.
    Daemon(const Daemon&) = delete;
    Daemon& operator=(const Daemon&) = delete;
    bool ready() const { return ready_ == "ready"; }

private:
    std::optional<pid_t> pid_;
    std::string ready_;
};

// A text arriving on the stand-in's phone, as its plugin would announce it; date 0 is now.
void arrive(const std::string& phone, const std::string& from, const std::string& body, std::int64_t date = 0,
            int type = 1) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    // A failed ASSERT leaves only this function; the calling test goes on and fails at its own
    // checks.
    ASSERT_NE(bus, nullptr);
    GError* error = nullptr;
    const std::string path = "/modules/kdeconnect/devices/" + phone;
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.kde.kdeconnect", path.c_str(), "org.kde.kdeconnect.standin",
                                                  "arrive", g_variant_new("(ssxi)", from.c_str(), body.c_str(), date, type),
                                                  nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
    EXPECT_NE(reply, nullptr) << (error ? error->message : "");
    // On failure there is no reply but an error to free; on success it is the other way round.
    if (reply) g_variant_unref(reply);
    if (error) g_error_free(error);
    g_object_unref(bus);
}

// What reached a watch, from the bus library's thread.
template <typename Value>
class Heard {
public:
    // Called on the bus library's thread while the test's thread may be waiting, hence the lock.
    void add(Value value) {
        std::lock_guard lock(mutex_);
        values_.push_back(std::move(value));
        changed_.notify_all();
    }
    // Once `count` came, or after a minute.
    std::vector<Value> wait(std::size_t count) {
        std::unique_lock lock(mutex_);
        // The condition looks at the values themselves, so those that came before the wait count
        // too. `count` is the total since the start, not the number of new ones. After a timeout
        // the result is shorter, so callers must check its size before indexing.
        changed_.wait_for(lock, std::chrono::minutes(1), [&] { return values_.size() >= count; });
        return values_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Value> values_;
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
        // The script appends, so several runs add up in one record, and "$@" in quotes keeps each
        // argument whole, with its spaces and newlines. The temporary stream is closed at the end
        // of this statement, so the script is complete before it is made executable.
        std::ofstream(file) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >>'" << sent().string() << "'\nexit " << status << "\n";
        ::chmod(file.c_str(), 0755);
        return file.string();
    }
    // A kdeconnect-sms of the test's own that writes "sms" and its arguments, one a line.
    void smsWindow() {
        const auto file = folder.path() / "kdeconnect-sms";
        // Only the first two arguments are recorded, the first on the line that starts with "sms".
        std::ofstream(file) << "#!/bin/sh\nprintf 'sms %s\\n%s\\n' \"$1\" \"$2\" >>'" << sent().string() << "'\n";
        ::chmod(file.c_str(), 0755);
    }
    std::filesystem::path sent() const { return folder.path() / "sent"; }
    // A file that does not exist reads as empty, which the test of the draft uses to mean "not
    // written yet".
    std::string sentText() const {
        std::ifstream in(sent());
        return {std::istreambuf_iterator<char>(in), {}};
    }

    testsupport::TempFolder folder;
};

TEST_F(KdeConnectPhone, TextsGoOnlyThroughAPairedReachablePhoneThatOffersThem) {
    const KdeConnect::Phone pixel{"b_pixel", "Pixel"};
    // One row per state of the desktop. In the last row the first phone is paired and reachable
    // but has no texts, so the search must pass over it and go on to the second.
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
        // A reason is given exactly when no phone was found: `why` must be empty for `ready` and
        // filled for every other state.
        EXPECT_EQ(KdeConnect::why(found.reach).has_value(), !found.phone) << c.name;
    }
}

TEST_F(KdeConnectPhone, ATextIsHandedToKdeConnectAsOneArgumentPerValue) {
    const KdeConnect::Phone pixel{"b_pixel", "Pixel"};
    // The text begins like an option and holds a newline. Joined to "--send-sms=" it stays one
    // argument, so "--ping" is not read as an option; the newline is simply recorded as it is.
    EXPECT_EQ(KdeConnect::send(pixel, "010-1234-5678", "--ping 7시에\n봐요", cli(0)), std::nullopt);
    EXPECT_EQ(sentText(), "--device=b_pixel\n--destination=010-1234-5678\n--send-sms=--ping 7시에\n봐요\n");

    // The script appends, so the record of the run before has to go first.
    std::filesystem::remove(sent());
    // The script ends with status 1, and the answer is a sentence naming the phone instead of no
    // value.
    EXPECT_EQ(KdeConnect::send(pixel, "010-1234-5678", "안녕", cli(1)), "Pixel 휴대폰으로 문자를 보내지 못했어요.");
    // What is not a phone number never reaches the program.
    std::filesystem::remove(sent());
    EXPECT_EQ(KdeConnect::send(pixel, "--list-devices", "안녕", cli(0)), "전화번호가 아니라서 문자로 보낼 수 없어요: --list-devices");
    // The script would have created the file, so its absence proves that nothing was run.
    EXPECT_FALSE(std::filesystem::exists(sent()));
}

TEST_F(KdeConnectPhone, TheAgentsMessageCardGoesThroughThePhoneOrSaysWhyNot) {
    // Made before any daemon exists and used again once one runs, so the phone has to be looked up
    // at each call and not when the hands are made.
    const auto hands = AgentCenter::PhoneHands::program();
    {
        // Without KDE Connect nothing is sent, and the card says why.
        EXPECT_EQ(hands.sendMessages({"010-1234-5678"}, "7시에 봐요").kind, AgentCenter::MessageSent::Kind::notAllowed);
        EXPECT_EQ(hands.sendMessages({"010-1234-5678"}, "7시에 봐요").message, *KdeConnect::why(Reach::missing));
        try {
            hands.composeMessage({"010-1234-5678"}, "7시에 봐요");
            ADD_FAILURE() << "a compose window was claimed";
        } catch (const NativeActionError& error) {
            EXPECT_EQ(std::string(error.what()), *KdeConnect::why(Reach::missing));
        }
    }
    cli(0);
    smsWindow();
    // The test's folder comes first, so its two scripts are found ahead of installed programs of
    // the same names.
    const std::string programs = folder.path().string() + ":/usr/bin:/bin";
    const testsupport::ScopedVariable path("PATH", programs.c_str());
    Daemon daemon({"b_pixel,Pixel,1,1,1"});
    ASSERT_TRUE(daemon.ready());
    // Two recipients mean two runs of the program, one number each, recorded in the order given.
    EXPECT_EQ(hands.sendMessages({"010-1111-2222", "010-3333-4444"}, "7시에 봐요").kind,
              AgentCenter::MessageSent::Kind::sent);
    EXPECT_EQ(sentText(), "--device=b_pixel\n--destination=010-1111-2222\n--send-sms=7시에 봐요\n"
                          "--device=b_pixel\n--destination=010-3333-4444\n--send-sms=7시에 봐요\n");

    // A draft opens the SMS window of the phone KDE Connect found, with the message typed in.
    std::filesystem::remove(sent());
    EXPECT_EQ(hands.composeMessage({"010-1111-2222"}, "7시에 봐요"),
              "Pixel 휴대폰의 KDE Connect 문자 창에 내용을 채워 두었어요. 받는 사람(010-1111-2222)의 대화를 골라 확인하고 "
              "직접 보내 주세요.");
    // The window's script may still be running when composeMessage returns, so this looks again
    // every 50 ms, up to 1200 times: one minute at most.
    for (int i = 0; i < 1200 && sentText().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(sentText(), "sms --device=b_pixel\n--message=7시에 봐요\n");
}

}  // namespace

namespace {

TEST_F(KdeConnectPhone, OnlyTextsReceivedAfterTheWatchStartedAreHeardEachOnce) {
    Daemon daemon({"b_pixel,Pixel,1,1,1"});
    ASSERT_TRUE(daemon.ready());
    // Cut to whole seconds, so it never lies after the true time: started at 10.7 it is 10, and a
    // text stamped 10.75 passes the check against it.
    const double now = static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count());
    // Declared before the watch, so the watch is destroyed first and its callback cannot outlive
    // what it writes to.
    Heard<KdeConnect::Text> heard;
    // The stand-in holds a text of yesterday in its cache and sends one of last week when asked.
    auto watch = KdeConnect::ConversationWatch::start({"b_pixel", "Pixel"}, now,
                                                      [&heard](const KdeConnect::Text& text) { heard.add(text); });
    ASSERT_NE(watch, nullptr);
    EXPECT_TRUE(watch->watching());
    arrive("b_pixel", "010-1234-5678", "7시에 봐요");
    arrive("b_pixel", "010-1234-5678", "응 알았어", 0, 2);  // one the user sent
    // Two days are 172,800 seconds; times 1000 gives milliseconds, the unit of the bus, while
    // `now` is in seconds.
    arrive("b_pixel", "010-2222-3333", "이틀 전 문자", (static_cast<std::int64_t>(now) - 2 * 86'400) * 1000);
    // Closes the series: signals come in order, so had the sent or the old text been let through,
    // it would stand at index 1 in place of this one.
    arrive("b_pixel", "010-4444-5555", "마지막");
    const auto texts = heard.wait(2);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].from, "010-1234-5678");
    EXPECT_EQ(texts[0].body, "7시에 봐요");
    EXPECT_TRUE(texts[0].incoming);
    // Keeps the fraction of a second, unlike `now`, as an upper bound cut down to the second could
    // fall before the text's own date.
    const double later = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_GE(texts[0].date, now) << "stamped as it arrived";
    EXPECT_LE(texts[0].date, later);
    EXPECT_EQ(texts[1].body, "마지막");
    // The same text told again (the phone answering for its threads) is not new.
    EXPECT_FALSE(watch->fresh(texts[0]));
}

TEST_F(KdeConnectPhone, TheMessageSwitchFollowsThePhonesTextsWhileItIsOn) {
    platform::ManualQueue queue;
    Heard<InboxItem> items;
    // The work runner calls its work at once on the same thread, so what it does is finished when
    // it returns, with no second thread to wait for.
    TextWatch watch(platform::SystemClock::shared(), queue, [](std::function<void()> work) { work(); },
                    [&items](InboxItem item) { items.add(std::move(item)); }, {});
    InboxMemory memory;
    InboxSettings settings(std::make_shared<platform::MemorySettingsStore>(), memory);
    watch.follow(settings);
    settings.setMessages(true);
    // Without KDE Connect nothing is followed, and the probe says there is nothing to read.
    EXPECT_EQ(watch.probe(), InboxAccess::missing);
    EXPECT_FALSE(watch.following());
    {
        Daemon away({"b_pixel,Pixel,1,0,1"});
        ASSERT_TRUE(away.ready());
        // A phone that is paired but away counts as denied, not as missing, and is not followed
        // either.
        EXPECT_EQ(watch.probe(), InboxAccess::denied);
        EXPECT_FALSE(watch.following());
    }
    Daemon daemon({"b_pixel,Pixel,1,1,1"});
    ASSERT_TRUE(daemon.ready());
    // The next round finds the phone.
    EXPECT_EQ(watch.probe(), InboxAccess::ok);
    EXPECT_TRUE(watch.following());
    arrive("b_pixel", "010-1234-5678", "7시에 봐요");
    const auto heard = items.wait(1);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].kind, InboxItem::Kind::message);
    EXPECT_EQ(heard[0].who, "010-1234-5678");
    EXPECT_EQ(heard[0].preview, "7시에 봐요");

    settings.setMessages(false);
    // Checked before the next text is sent, so that text surely arrives while nothing is followed.
    EXPECT_FALSE(watch.following());
    arrive("b_pixel", "010-1234-5678", "꺼진 뒤");
    // Switching on must take up the phone again by itself: no probe is made before the next text.
    settings.setMessages(true);
    arrive("b_pixel", "010-1234-5678", "다시 켠 뒤");
    // Counts from the start, so two means the first text and one more. The text sent while the
    // switch was off would take index 1 if it had been passed on.
    const auto later = items.wait(2);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[1].preview, "다시 켠 뒤");
}

}  // namespace
