/*
 * Drives the recent-talk page without a real window: a TalkLog over a memory store is filled by
 * hand, a ViewHost renders the view's body, and the tests read the resulting labels back as a flat
 * list of strings. Position in that list matters, so many checks rest on the order header, time,
 * title, line, with the keep switch and its explanation last. Changes to the log, the meet or the
 * view's text show up in the next reading of the labels. The last test leaves this setup and opens
 * the real window, which works on process-wide state and so needs its own store and data folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "Kettlemoor/App/Shell/RecentLog.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/UI/RecentLog/RecentLogView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/ScopedVariable.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;

namespace {

// Both values are in seconds. The clock stands still at kNow, so a line dated kNow - kDay belongs
// to yesterday whenever the test runs.
constexpr double kNow = 1'750'000'000;
constexpr double kDay = 86'400;

// The order of the members is the order they are built in, and it matters: the log takes the store
// and the clock, the view takes the log and the meet, and the host draws through the view. The
// host's closure holds this, so a Page must stay where it was built.
struct Page {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualClock clock{kNow};
    TalkLog log{store, clock, std::nullopt};
    RemoteMeet meet;
    RecentLogView view;
    viewkit::ViewHost host{[this] { return view.body(); }};

    explicit Page(RecentLogView::NameOf name = RecentLogView::pairedName, std::string draft = {})
        : view(log, meet, std::move(name), std::move(draft)) {
        qtTestApp();
        host.setSize({340, 700});
    }

    // Lets the log build the entry, then overwrites its date so that a test can put a line on a
    // chosen day. The caller still has to hand the result to entries.set or log.add.
    TalkEntry line(double date, std::string thread, std::string name, std::string text, bool mine = false) {
        TalkEntry entry = log.entry(std::move(thread), std::move(name), std::move(text), mine, false);
        entry.date = date;
        return entry;
    }

    std::vector<std::string> texts() { return hostlabels::labels(host); }
    std::size_t count(const std::string& text) {
        const auto all = texts();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), text));
    }
    // Matches part of a label, so a test can look for a phrase without knowing the rest of the
    // text or its place in the list.
    bool says(const std::string& text) {
        const auto all = texts();
        return std::any_of(all.begin(), all.end(), [&](const std::string& t) { return t.find(text) != std::string::npos; });
    }
    // A label that can't be pressed is recorded as a failure but doesn't stop the test, so later
    // checks may fail as a consequence.
    void press(const std::string& label) {
        if (!hostlabels::press(host, label, true)) ADD_FAILURE() << "nothing to press: " << label;
    }
};

// Uses local time, so the expected day number follows the time zone of the machine that runs the
// test.
int dayOfMonth(double date) {
    const std::time_t t = static_cast<std::time_t>(date);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_mday;
}

}  // namespace

// Compares the whole list, which also proves that an empty log draws no header or row.
TEST(RecentLogView, AnEmptyLogSaysSoAndStillShowsTheKeepSwitch) {
    Page page;
    EXPECT_EQ(page.texts(), (std::vector<std::string>{"아직 기록이 없어요", "3일 동안 이 컴퓨터에 보관",
                                                      "기록은 이 컴퓨터 메모리에만 있어서 앱을 끄면 사라져요."}));
}

TEST(RecentLogView, GroupsTheLinesByDayWithAHeaderBeforeEachNewDay) {
    Page page;
    page.log.entries.set({
        page.line(kNow - 5 * kDay, "f1", "", "long ago"),
        page.line(kNow - kDay, "f1", "", "yesterday"),
        page.line(kNow - 1, "f1", "", "today"),
        page.line(kNow, "f1", "", "today again"),
    });
    const auto texts = page.texts();
    // Each row reads as its time, its title and its line; each header as one text.
    ASSERT_EQ(texts.size(), 4 * 3 + 3 + 2u);
    // The list runs: header 0, row 1 to 3, header 4, row 5 to 7, header 8, rows 9 to 11 and 12 to
    // 14, then the switch and its explanation at 15 and 16. A second header for today would push
    // the last line from 14 to 15.
    EXPECT_NE(texts[0].find(std::to_string(dayOfMonth(kNow - 5 * kDay))), std::string::npos)
        << "the first entry always has a header: " << texts[0];
    EXPECT_EQ(texts[4], "어제");
    EXPECT_EQ(texts[8], "오늘");
    EXPECT_EQ(texts[11], "친구: today") << "the same day has one header";
    EXPECT_EQ(texts[14], "친구: today again");
}

TEST(RecentLogView, RowsNameTheConversationAndTheSpeaker) {
    Page page([](const std::string& id) { return id == "f1" ? "콩이" : "?"; });
    page.log.entries.set({
        page.line(kNow, "meet", "nabi", "점심 뭐 먹어요?"),
        page.line(kNow, "f1", "", "오늘 회의 몇 시죠?"),
        page.line(kNow, "f1", "", "3시요", true),
    });
    const auto texts = page.texts();
    // One header covers all three lines, since they share a date. The rows therefore start at 1, 4
    // and 7, with the title one place and the spoken line two places further on.
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 2, texts.begin() + 4),
              (std::vector<std::string>{"\U0001F30F 원격 모임", "nabi: 점심 뭐 먹어요?"}));
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 5, texts.begin() + 7),
              (std::vector<std::string>{"\U0001F4F6 콩이", "콩이: 오늘 회의 몇 시죠?"}))
        << "a friend line without a name takes the friend's current nickname";
    EXPECT_EQ(texts[9], "나: 3시요");

    // The default name lookup has no friend called "gone" here, so both the title and the speaker
    // fall back to the general word for a friend.
    Page unpaired;
    unpaired.log.entries.set({unpaired.line(kNow, "gone", "", "hi")});
    EXPECT_TRUE(unpaired.says("\U0001F4F6 친구"));
    EXPECT_TRUE(unpaired.says("친구: hi"));
}

TEST(RecentLogView, OwnMeetLinesShowTheirSendingStateAndAFailedOneOffersAResend) {
    // A state is shown only for a line that is the user's own: the last case carries a failed
    // state but belongs to someone else, so it expects nothing, just like an own line with no
    // state.
    struct Case { std::optional<TalkState> state; bool mine; std::vector<std::string> shown; };
    const Case cases[] = {
        {TalkState::pending, true, {"보내는 중"}},
        {TalkState::sent, true, {"checkmark", "보냄"}},
        {TalkState::failed, true, {"exclamationmark.triangle.fill", "못 보냄", "다시 보내기"}},
        {std::nullopt, true, {}},
        {TalkState::failed, false, {}},
    };
    for (const auto& c : cases) {
        Page page;
        auto entry = page.line(kNow, "meet", "", "국수 어때요", c.mine);
        entry.msgID = "L1";
        entry.state = c.state;
        page.log.entries.set({entry});
        // The three labels cut from the end are the line, the keep switch and its explanation.
        // With no state there are six labels in all, so both ends of the range meet and the result
        // is empty.
        const auto texts = page.texts();
        // Header, time, title, then the state, then the line.
        const std::vector<std::string> shown(texts.begin() + 3, texts.end() - 3);
        EXPECT_EQ(shown, c.shown) << "state " << (c.state ? static_cast<int>(*c.state) : -1) << " mine " << c.mine;
    }
}

TEST(RecentLogView, TheKeepSwitchKeepsTheLogAndChangesTheExplanation) {
    Page page;
    // The switch keeps one label in both positions, so the same press turns it on and later off.
    // Reading the store directly checks that the choice is saved and not merely drawn.
    page.press("3일 동안 이 컴퓨터에 보관");
    EXPECT_EQ(page.store->boolean(TalkLog::keepKey), true);
    EXPECT_TRUE(page.says("이 컴퓨터에만 3일 동안 남고 그보다 오래된 줄은 지워져요. 끄면 파일을 바로 지워요."));
    page.press("3일 동안 이 컴퓨터에 보관");
    EXPECT_EQ(page.store->boolean(TalkLog::keepKey), false);
    EXPECT_TRUE(page.says("기록은 이 컴퓨터 메모리에만 있어서 앱을 끄면 사라져요."));
}

// The composer needs two things at once, the meet switched on and a room code. They are set one
// after the other so that the state between them is checked too.
TEST(RecentLogView, TheComposerShowsOnlyWhileTheMeetHasARoomAndCountsWhatWouldBeSent) {
    Page page(RecentLogView::pairedName, "   ");
    EXPECT_FALSE(page.says("원격 모임에 한마디 (200자까지)"));
    page.meet.isOn.set(true);
    EXPECT_FALSE(page.says("원격 모임에 한마디 (200자까지)")) << "switched on without a room";
    page.meet.code.set("ABCDEFGHJKLMN");
    EXPECT_TRUE(page.says("원격 모임에 한마디 (200자까지)"));
    EXPECT_EQ(page.view.text, "   ") << "the draft fills an empty composer when the page appears";
    EXPECT_TRUE(page.says("0/200")) << "spaces clean to nothing";

    // The count is taken from the cleaned text: the outer spaces and the zero-width space drop
    // out, leaving 2 letters, 1 space and 3 letters, which makes 6.
    page.view.text = " 국수\u200B 어때요 ";
    EXPECT_TRUE(page.says("6/200"));
    page.press("보내기");
    // The field keeps the raw text, outer spaces and zero-width space included, and not the
    // cleaned form that was counted.
    EXPECT_EQ(page.view.text, " 국수\u200B 어때요 ") << "a line the meet refuses stays in the field";
}

TEST(RecentLogView, TheNewestLineIsScrolledIntoViewAtTheBottom) {
    Page page;
    // Thirty rows can't fit in 300 points, which forces the list to scroll.
    page.host.setSize({340, 300});
    std::vector<TalkEntry> entries;
    for (int i = 0; i < 30; ++i) entries.push_back(page.line(kNow, "f1", "", "line " + std::to_string(i)));
    page.log.entries.set(entries);
    page.host.rebuild();

    // The result of find is used without a null check, so the id must belong to a row in the
    // current tree. Rows scrolled out of sight are still found, with a frame above the top edge.
    auto bottomOf = [&](const std::string& id) { return page.host.find(id)->frame.bottom(); };
    const double listBottom = bottomOf(entries.back().id) + 4;  // the list's own padding below
    EXPECT_LT(page.host.find(entries.front().id)->frame.top(), 0) << "the oldest lines scrolled away";
    EXPECT_GT(bottomOf(entries.back().id), 150);
    EXPECT_LT(listBottom, 300);

    // Comparing the bottom edge before and after the add shows that the list scrolled by just
    // enough for the new row to end where the previous last row ended.
    const double before = bottomOf(entries.back().id);
    page.log.add(page.line(kNow, "f1", "", "newest"));
    page.host.rebuild();
    EXPECT_DOUBLE_EQ(bottomOf(page.log.entries.get().back().id), before) << "the new line takes the bottom";
}

TEST(RecentLog, OpensOneWindowAndWatchesTheMeetWhileOpen) {
    qtTestApp();
    // The window outlives the test and keeps the queue it was made with.
    installLastingQueue();
    // The shared store is kept aside and put back at the end, so that tests run later in this
    // process don't inherit the temporary one.
    const auto before = AppDefaults::store();
    AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const auto data = std::filesystem::temp_directory_path() / ("recent-log-" + std::to_string(::getpid()));
    const testsupport::ScopedVariable dataHome("XDG_DATA_HOME", data.c_str());

    RecentLog::open();
    QWidget* window = RecentLog::window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), "대화 모아보기");
    EXPECT_EQ(window->size(), QSize(360, 460));
    // The "recent" entry among the watchers follows the window: present while it is open, gone
    // after either way of closing it.
    EXPECT_TRUE(RemoteMeet::shared().watchers.contains("recent"));

    RecentLog::open();
    EXPECT_EQ(RecentLog::window(), window) << "opening again keeps one window";
    // Closing hides the window without destroying it, which is why the same pointer can be used
    // again below.
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(RemoteMeet::shared().watchers.contains("recent"));
    RecentLog::open();
    EXPECT_EQ(RecentLog::window(), window);
    EXPECT_TRUE(window->isVisible());
    // Esc reaches the view first, which passes it on to the window.
    QWidget* view = window->findChild<QWidget*>();
    ASSERT_NE(view, nullptr);
    // sendEvent delivers at once and doesn't take ownership, so the event can live on the stack
    // and its effect can be checked on the next line.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(view, &escape);
    EXPECT_FALSE(window->isVisible()) << "Esc closes the window";
    EXPECT_FALSE(RemoteMeet::shared().watchers.contains("recent"));

    AppDefaults::setStore(before);
    std::filesystem::remove_all(data);
}
