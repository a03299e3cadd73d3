/*
 * Runs the program's calendar, reminder and contact features against a live Evolution Data Server,
 * with the main queue's clock fixed on one Tuesday morning. OtherApps writes through a connection
 * of its own, as the user's other programs would, and Today uses it to fill the default sources
 * once, after the program's EDS thread has connected. The fixture then waits until CalendarLink is
 * ready. Answers come through callbacks on the main queue, so tests pump that queue, while
 * blocking reads go to a worker. The cases share one store, so those that change today's entries
 * put them back.
 */
#include "EdsRig.hpp"

#include <libebook/libebook.h>
#include <libecal/libecal.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <vector>

#include <fmt/format.h>

#include "Kettlemoor/Agent/Mail/ContactsFinder.hpp"
#include "Kettlemoor/Agent/Native/AgentCalendar.hpp"
#include "Kettlemoor/Agent/Native/NativeActionError.hpp"
#include "Kettlemoor/Agent/Reads/PersonalReads.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Integrations/CalendarLink.hpp"
#include "Kettlemoor/Eds/EdsCalendar.hpp"
#include "Kettlemoor/Eds/EdsSession.hpp"
#include "Kettlemoor/UI/Assistant/Settings/CalendarAccess.hpp"

using namespace kettlemoor;
using edsrig::day;
using edsrig::hour;
using edsrig::Program;
using edsrig::tuesday;

namespace {

// Writes a moment as an iCalendar UTC time whatever the machine's zone, dropping fractions of a
// second. Half an hour before the fixed Tuesday 09:00 in Seoul is 08:30 there, which gives
// 20300304T233000Z.
std::string utc(double moment) {
    const auto seconds = static_cast<std::time_t>(moment);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    return fmt::format("{:04d}{:02d}{:02d}T{:02d}{:02d}{:02d}Z", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                       parts.tm_hour, parts.tm_min, parts.tm_sec);
}

// The user's other programs: they write into the default calendar, task list and address book
// through libecal and libebook on their own connection.
class OtherApps {
public:
    // The default sources come back as references of our own; connect() releases two of them and
    // the address book's is released here. Without a registry nothing else can be reached, so that
    // failure throws.
    OtherApps() {
        GError* error = nullptr;
        registry_ = e_source_registry_new_sync(nullptr, &error);
        if (!registry_) throw std::runtime_error(error ? error->message : "no registry");
        events_ = connect(e_source_registry_ref_default_calendar(registry_), E_CAL_CLIENT_SOURCE_TYPE_EVENTS);
        tasks_ = connect(e_source_registry_ref_default_task_list(registry_), E_CAL_CLIENT_SOURCE_TYPE_TASKS);
        ESource* book = e_source_registry_ref_default_address_book(registry_);
        book_ = E_BOOK_CLIENT(e_book_client_connect_sync(book, static_cast<guint32>(-1), nullptr, nullptr));
        g_object_unref(book);
    }

    // Made on first use and kept until the program ends. The first use has to come after the EDS
    // session has connected, an order that Today::shared() keeps.
    static OtherApps& shared() {
        static OtherApps apps;
        return apps;
    }

    ESourceRegistry* registry() const { return registry_; }
    // The id of the source is the first half of every id used here: a component is named
    // "source/uid", the form the program's own ids take too.
    std::string calendarID() const { return e_source_get_uid(e_client_get_source(E_CLIENT(events_))); }
    std::string taskListID() const { return e_source_get_uid(e_client_get_source(E_CLIENT(tasks_))); }

    // Adds a component given as iCalendar lines; its id as the program names it.
    std::string event(const std::string& lines) { return add(events_, "VEVENT", lines, calendarID()); }
    std::string task(const std::string& lines) { return add(tasks_, "VTODO", lines, taskListID()); }
    // Puts a task back as the given lines (its UID among them) say.
    void replaceTask(const std::string& lines) {
        // The server finds the task by the UID in the lines and replaces it whole, so properties
        // missing from the lines, such as a completed status, are gone afterwards. The component
        // is released before the assertion, which may leave the method.
        const std::string text = fmt::format("BEGIN:VTODO\r\n{}END:VTODO\r\n", lines);
        ICalComponent* component = i_cal_component_new_from_string(text.c_str());
        const bool replaced = e_cal_client_modify_object_sync(tasks_, component, E_CAL_OBJ_MOD_ALL, E_CAL_OPERATION_FLAG_NONE,
                                                              nullptr, nullptr);
        g_object_unref(component);
        ASSERT_TRUE(replaced);
    }
    void removeEvent(const std::string& id) {
        ASSERT_TRUE(e_cal_client_remove_object_sync(events_, uidOf(id).c_str(), nullptr, E_CAL_OBJ_MOD_ALL,
                                                    E_CAL_OPERATION_FLAG_NONE, nullptr, nullptr));
    }
    // The stored component of an id in any of the user's calendars, as text; empty when gone.
    std::string stored(const std::string& id) {
        // Split at the first slash, so a slash inside the component's own uid stays with the uid.
        // The source is looked up and opened afresh for each call because the agent's own lists
        // are not among the clients held here. An unknown source, one that does not open and a
        // missing component all give the empty text.
        const auto slash = id.find('/');
        GError* error = nullptr;
        ESource* source = e_source_registry_ref_source(registry_, id.substr(0, slash).c_str());
        if (!source) return "";
        // A client opens a source for one kind of component, so the source's extensions decide
        // which kind to ask for.
        const bool isTasks = e_source_has_extension(source, E_SOURCE_EXTENSION_TASK_LIST);
        EClient* client = e_cal_client_connect_sync(source, isTasks ? E_CAL_CLIENT_SOURCE_TYPE_TASKS : E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                                    static_cast<guint32>(-1), nullptr, &error);
        g_object_unref(source);
        if (!client) return "";
        ICalComponent* component = nullptr;
        std::string text;
        if (e_cal_client_get_object_sync(E_CAL_CLIENT(client), id.substr(slash + 1).c_str(), nullptr, &component, nullptr, nullptr)) {
            // The text belongs to the caller, so it is copied before being freed.
            gchar* raw = i_cal_component_as_ical_string(component);
            text = raw;
            g_free(raw);
            g_object_unref(component);
        }
        g_object_unref(client);
        if (error) g_error_free(error);
        return text;
    }
    void contact(const std::string& vcard) {
        EContact* contact = e_contact_new_from_vcard(vcard.c_str());
        ASSERT_TRUE(e_book_client_add_contact_sync(book_, contact, E_BOOK_OPERATION_FLAG_NONE, nullptr, nullptr, nullptr));
        g_object_unref(contact);
    }

private:
    // Takes over the reference the caller passes in and releases it once the client, which keeps
    // its own, has been made.
    static ECalClient* connect(ESource* source, ECalClientSourceType type) {
        EClient* client = e_cal_client_connect_sync(source, type, static_cast<guint32>(-1), nullptr, nullptr);
        g_object_unref(source);
        return E_CAL_CLIENT(client);
    }
    static std::string uidOf(const std::string& id) { return id.substr(id.find('/') + 1); }
    // END follows the last line directly, so each line given must end with its own line break. The
    // id is built from the uid the server returns; a failed write gives an empty id.
    static std::string add(ECalClient* client, const char* kind, const std::string& lines, const std::string& source) {
        const std::string text = fmt::format("BEGIN:{}\r\n{}END:{}\r\n", kind, lines, kind);
        ICalComponent* component = i_cal_component_new_from_string(text.c_str());
        gchar* uid = nullptr;
        GError* error = nullptr;
        const bool made = e_cal_client_create_object_sync(client, component, E_CAL_OPERATION_FLAG_NONE, &uid, nullptr, &error);
        g_object_unref(component);
        std::string id = made ? source + "/" + uid : std::string();
        g_free(uid);
        if (error) g_error_free(error);
        return id;
    }

    ESourceRegistry* registry_ = nullptr;
    ECalClient* events_ = nullptr;
    ECalClient* tasks_ = nullptr;
    EBookClient* book_ = nullptr;
};

// Today's calendar and reminders, written once for the whole program: the user's other programs
// fill the default sources before the program first reads them.
struct Today {
    // Kept apart from the others because the focus test completes this task and then writes it
    // back from the same lines.
    static constexpr const char* shoppingLines = "UID:shopping\r\nSUMMARY:장보기\r\nDUE;VALUE=DATE:20300305\r\n";
    std::string meeting, lunch, report, shopping, cleaning, yesterday, someday;

    static Today& shared() {
        static Today today = [] {
            Program::shared();
            // The registry is one object per process, delivering its signals on the thread that
            // made it first: that must be the program's EDS thread, as it is in the program.
            auto& session = eds::EdsSession::shared();
            session.thread().call([&session] { return session.connect(); });
            auto& apps = OtherApps::shared();
            Today made;
            made.meeting = apps.event("UID:meeting\r\nSUMMARY:회의\r\nDTSTART;TZID=Asia/Seoul:20300305T100000\r\n"
                                      "DTEND;TZID=Asia/Seoul:20300305T110000\r\n");
            made.lunch = apps.event("UID:lunch\r\nSUMMARY:취소: 점심\r\nDTSTART;TZID=Asia/Seoul:20300305T120000\r\n"
                                    "DTEND;TZID=Asia/Seoul:20300305T130000\r\n");
            // Four Tuesdays: 26 February, then 5, 12 and 19 March. The second falls on the fixed
            // today, and the last is what the agent's read of a later week finds.
            apps.event("UID:weekly\r\nSUMMARY:주간 회의\r\nDTSTART;TZID=Asia/Seoul:20300226T140000\r\n"
                       "DTEND;TZID=Asia/Seoul:20300226T150000\r\nRRULE:FREQ=WEEKLY;COUNT=4\r\n");
            apps.event("UID:holiday\r\nSUMMARY:쉬는 날\r\nDTSTART;VALUE=DATE:20300305\r\n");
            apps.event("UID:paris\r\nSUMMARY:파리 통화\r\nDTSTART;TZID=Europe/Paris:20300305T090000\r\n"
                       "DTEND;TZID=Europe/Paris:20300305T093000\r\n");
            // Input the reader must survive: an enormous title and description. (A zone nobody
            // knows never reaches the store: libecal saves such a time as UTC.)
            apps.event("UID:long\r\nSUMMARY:" + std::string(3000, 'x') + "\r\nDTSTART;TZID=Asia/Seoul:20300305T200000\r\n"
                       "DESCRIPTION:" + std::string(1 << 20, 'd') + "\r\n");
            // Today's progress comes from three tasks: the report and the shopping are open and
            // the cleaning was completed at 08:30 this morning, so one of three is done.
            // Yesterday's task and the undated one stay out of that count but do appear in the
            // agent's full list.
            made.report = apps.task("UID:report\r\nSUMMARY:보고서\r\nDUE;TZID=Asia/Seoul:20300305T170000\r\n");
            made.shopping = apps.task(shoppingLines);
            made.cleaning = apps.task("UID:cleaning\r\nSUMMARY:청소\r\nDUE;VALUE=DATE:20300305\r\nSTATUS:COMPLETED\r\n"
                                      "COMPLETED:" + utc(tuesday - 30 * 60) + "\r\n");
            made.yesterday = apps.task("UID:yesterday\r\nSUMMARY:어제 일\r\nDUE;VALUE=DATE:20300304\r\n");
            made.someday = apps.task("UID:someday\r\nSUMMARY:언젠가\r\n");
            // Surname, title, organization, phone and mail are all set so that searches can match
            // on them; the second contact has only a nickname beside its name, to show what a
            // match without any address gives.
            apps.contact("BEGIN:VCARD\r\nVERSION:3.0\r\nN:김;민수;;;\r\nFN:김민수\r\nTITLE:팀장\r\nORG:브램블\r\n"
                         "TEL;TYPE=CELL:010-1234-5678\r\nEMAIL:minsu@example.com\r\nEND:VCARD\r\n");
            apps.contact("BEGIN:VCARD\r\nVERSION:3.0\r\nN:이;영희;;;\r\nFN:이영희\r\nNICKNAME:영이\r\nEND:VCARD\r\n");
            return made;
        }();
        return today;
    }
};

class Eds : public testing::Test {
protected:
    // The skip comes first, so nothing connects to a data server outside the test script. The
    // link's callback has no argument, so it is wrapped to hand over true; the assertion then asks
    // only whether it came within the minute.
    void SetUp() override {
        if (!edsrig::wanted("eds")) GTEST_SKIP() << "needs tools/eds-test.sh";
        Today::shared();
        ASSERT_TRUE(program().answer<bool>([](auto done) { CalendarLink::shared().ready(tuesday, [done] { done(true); }); }));
    }
    static Program& program() { return Program::shared(); }
    static CalendarLink& link() { return CalendarLink::shared(); }
};

}  // namespace

TEST_F(Eds, LinksBothKindsByConnectingWithoutAPrompt) {
    for (const auto type : {CalendarEntity::events, CalendarEntity::reminders}) {
        EXPECT_TRUE(link().canAsk(type));
        EXPECT_TRUE(link().store().fullAccess(type));
        // The outer optional says that an answer came, the inner one is the answer itself.
        // Building it in place gives an outer value holding an empty inner one; a bare nullopt
        // would mean that no answer came at all.
        EXPECT_EQ(program().answer<std::optional<std::string>>([type](auto done) { link().request(type, done); }),
                  std::optional<std::optional<std::string>>(std::in_place, std::nullopt));
        EXPECT_FALSE(CalendarAccess::live().mayPrompt(type));
    }
}

TEST_F(Eds, TheLinkReadsTodayInTheEventsOwnZones) {
    // 09:00 Paris is 17:00 here; the cancelled lunch and the all-day holiday are not among
    // today's remaining events.
    EXPECT_EQ(link().todayLines(tuesday, true), (std::vector<std::string>{"10:00 회의", "14:00 주간 회의", "17:00 파리 통화"}));
    // The shopping is due on the day without an hour, so it carries no time and comes before the
    // report due at 17:00.
    EXPECT_EQ(link().todayReminders(tuesday, true), (std::vector<std::string>{"할 일: 장보기", "할 일: 17:00 보고서"}));
    EXPECT_EQ(link().todayProgress(tuesday, true), (TodoProgress{1, 3}));
    const auto events = link().todayEvents(tuesday);
    ASSERT_FALSE(events.empty());
    // Finds the entry written with 3000 letters by its length; an event without a title counts as
    // empty.
    const auto longest = std::max_element(events.begin(), events.end(), [](const auto& a, const auto& b) {
        return a.title.value_or("").size() < b.title.value_or("").size();
    });
    EXPECT_EQ(longest->title, std::string(1000, 'x')) << "the enormous title is cut, its description not read";
}

TEST_F(Eds, TheQuickAsksChipsAnswerFromTheCalendar) {
    FriendQuickAsk store(program().queue, FriendQuickAsk::systemHooks(), FriendQuickAsk::Desk{});
    const auto asked = [&](FriendQuickAsk::Chip chip) { return program().chipAnswer(store, chip); };
    // One of three done leaves two, the same numbers the link reports. Asking this chip also fills
    // the store's progress, which is checked next. chipAnswer waits for the turn counter to rise,
    // so an older answer is not taken for the new one.
    EXPECT_EQ(asked(FriendQuickAsk::Chip::progress), "오늘 할 일 3개 중 1개 했어. 2개 남았어.");
    EXPECT_EQ(store.progress(), (TodoProgress{1, 3}));
    EXPECT_EQ(asked(FriendQuickAsk::Chip::now), "지금은 '장보기'부터 해 보자.\n• 보고서");
    // It is 09:00, so the 10:00 meeting is the nearest event still to come.
    EXPECT_EQ(asked(FriendQuickAsk::Chip::next), "다음 일정은 10:00 '회의'야.");
}

TEST_F(Eds, TheChatGetsTodaysLinesAndProgress) {
    // The chat reaches the same calendar through its own services, so its lines and numbers must
    // equal those the link gave directly.
    const auto today = program().answer<AssistantModel::Today>(
        [](auto done) { AssistantModel::Services::live().today(tuesday, done); });
    ASSERT_TRUE(today);
    EXPECT_EQ(today->events, (std::vector<std::string>{"10:00 회의", "14:00 주간 회의", "17:00 파리 통화"}));
    EXPECT_EQ(today->reminders, (std::vector<std::string>{"할 일: 장보기", "할 일: 17:00 보고서"}));
    EXPECT_EQ(today->progress, (TodoProgress{1, 3}));
    EXPECT_TRUE(today->calendarLinked);
    EXPECT_TRUE(today->remindersLinked);
}

TEST_F(Eds, TheAgentReadsTheWeekTheTasksAndTheContacts) {
    const PersonalReads reads = PersonalReads::live();
    // The reads wait for the store, so they run on a worker, as the tool runs do.
    const auto onWorker = [](auto read) { return std::async(std::launch::async, read).get(); };
    // Nine hours before 09:00 is midnight, so the range takes in the whole of today and runs to
    // the morning of 11 March. The main queue does not run while get() waits, so the read has to
    // finish without it.
    const std::string week = onWorker([&] { return reads.calendarList(tuesday - 9 * hour, tuesday + 6 * day); });
    EXPECT_NE(week.find("2030-03-05 10:00~11:00 회의"), std::string::npos) << week;
    EXPECT_NE(week.find("2030-03-05 종일 쉬는 날") , std::string::npos) << week;
    EXPECT_NE(week.find("2030-03-05 12:00~13:00 취소: 점심"), std::string::npos) << "the agent sees cancelled ones too";
    // A later month is not in memory: it is asked for.
    const std::string later = onWorker([&] { return reads.calendarList(tuesday + 13 * day, tuesday + 20 * day); });
    EXPECT_NE(later.find("2030-03-19 14:00~15:00 주간 회의"), std::string::npos) << later;

    const std::string tasks = onWorker([&] { return reads.remindersList(); });
    // A due date without a time is shown as midnight.
    EXPECT_NE(tasks.find("[" + Today::shared().yesterday + "] 어제 일 (마감 2030-03-04 00:00)"), std::string::npos) << tasks;
    EXPECT_NE(tasks.find("[" + Today::shared().report + "] 보고서 (마감 2030-03-05 17:00)"), std::string::npos) << tasks;
    EXPECT_EQ(tasks.find("청소"), std::string::npos) << "done ones are not listed";
    // The text after the last line break is the last entry, which must be the one without a due
    // date.
    EXPECT_EQ(tasks.substr(tasks.rfind('\n') + 1), "[" + Today::shared().someday + "] 언젠가") << "undated ones come last";

    // The query joins a surname with a title, and neither is the contact's full name.
    EXPECT_EQ(onWorker([&] { return reads.contactsFind("김 팀장"); }), "김민수 (브램블, 팀장): minsu@example.com, 010-1234-5678");
    EXPECT_EQ(onWorker([&] { return reads.contactsFind("영이"); }), "이영희: 주소 없음");
}

TEST_F(Eds, TheContactsFinderFindsAddressesByNameAndTitle) {
    EXPECT_EQ(program().answer<bool>([](auto done) {
        ContactsFinder::requestIfNeeded(ContactsFinder::Store::program(), done);
    }), std::optional<bool>(true));
    const auto onWorker = [](auto read) { return std::async(std::launch::async, read).get(); };
    // The title is found even with the polite ending added to it. The flag decides whether phone
    // numbers are returned after the mail addresses.
    EXPECT_EQ(onWorker([] { return ContactsFinder::lookup("김 팀장님", false); }), (std::vector<std::string>{"minsu@example.com"}));
    EXPECT_EQ(onWorker([] { return ContactsFinder::lookup("민수", true); }),
              (std::vector<std::string>{"minsu@example.com", "010-1234-5678"}));
    EXPECT_TRUE(onWorker([] { return ContactsFinder::lookup("박지성", false); }).empty());
}

TEST_F(Eds, ChangesMadeElsewhereReachTheReadersWithoutAskingAgain) {
    auto& apps = OtherApps::shared();
    // The event is written over the other connection and shows() only rereads what the link holds,
    // without calling ready() again, so it can appear only if the store's change notice arrives
    // while until() pumps the queue. Removing it also gives the other cases their day back.
    const std::string added = apps.event("UID:late\r\nSUMMARY:저녁 약속\r\nDTSTART;TZID=Asia/Seoul:20300305T190000\r\n"
                                         "DTEND;TZID=Asia/Seoul:20300305T200000\r\n");
    const auto shows = [](const std::string& title) {
        const auto events = link().todayEvents(tuesday);
        return std::any_of(events.begin(), events.end(), [&](const auto& event) { return event.title == title; });
    };
    EXPECT_TRUE(program().until([&] { return shows("저녁 약속"); })) << "the view tells of a new event";
    apps.removeEvent(added);
    EXPECT_TRUE(program().until([&] { return !shows("저녁 약속"); })) << "and of a removed one";
}

TEST_F(Eds, AFocusSessionTakesTodaysFirstTaskAndCompletesIt) {
    // The hooks that speak, chime and show bubbles are emptied and the progress check only counts.
    // The rest stay the system's own, so the task is read from and completed in the real store.
    auto hooks = FocusCenter::systemHooks();
    int checks = 0;
    hooks.say = [](const std::string&, std::optional<PoseCard>) {};
    hooks.celebrate = [](PoseCard) {};
    hooks.chime = [] {};
    hooks.showBubble = hooks.hideBubble = hooks.offerBreath = [] {};
    hooks.checkProgress = [&checks] { ++checks; };
    FocusCenter center(program().settings, program().queue, hooks);
    center.start(std::nullopt);
    // No task is given at the start, so the center picks one itself and the answer arrives later
    // on the queue. The shopping is expected because it comes first among today's open reminders.
    ASSERT_TRUE(program().until([&] { return center.task().has_value(); }));
    const std::string id = Today::shared().shopping;
    EXPECT_EQ(center.task(), (FocusTask{id, "장보기"}));
    center.completeTask();
    ASSERT_TRUE(program().until([&] { return !center.task(); }));
    EXPECT_EQ(checks, 1);
    // Read over the other connection, so the change is in the store and not only in the program's
    // memory.
    EXPECT_NE(OtherApps::shared().stored(id).find("STATUS:COMPLETED"), std::string::npos);
    EXPECT_EQ(link().todayProgress(tuesday, true), (TodoProgress{2, 3})) << "read back at once";
    center.stop();
    // The other cases read today's tasks as the user's programs wrote them.
    OtherApps::shared().replaceTask(Today::shoppingLines);
    // Waits for the program to notice the restored task; otherwise a later case could still read
    // two of three done.
    EXPECT_TRUE(program().until([] { return link().todayProgress(tuesday, true) == TodoProgress{1, 3}; }));
}

TEST_F(Eds, TheAgentWritesIntoItsOwnListAndTakesBackOnlyWhatItWrote) {
    using Answer = std::pair<std::optional<std::string>, std::exception_ptr>;
    const AgentCalendar agent = AgentCalendar::program();
    // Gives the message of a refused action, or an empty text when nothing failed. An exception of
    // another type is not caught here and so fails the test.
    const auto failure = [](const std::exception_ptr& failed) -> std::string {
        if (!failed) return "";
        try {
            std::rethrow_exception(failed);
        } catch (const NativeActionError& error) {
            return error.what();
        }
    };
    // The agent's callbacks bring an undo id and a failure together; they are folded into one pair
    // because answer() waits for a single value.
    const auto done = [&](auto start) {
        return *program().answer<Answer>([&](auto give) { start([give](auto id, auto failed) { give(Answer{id, failed}); }); });
    };
    const auto undone = [&](const std::string& undoID) {
        return failure(*program().answer<std::exception_ptr>([&](auto give) { agent.undo(undoID, give); }));
    };

    // Thirty hours after Tuesday 09:00 is Wednesday 15:00, so the meeting runs until 16:00 and
    // stays out of today's events, which other cases count.
    EventDraft draft{"기획 회의", AgentDate(std::chrono::seconds(static_cast<long long>(tuesday + 30 * hour))),
                     AgentDate(std::chrono::seconds(static_cast<long long>(tuesday + 31 * hour))), std::string("3층"),
                     std::nullopt, true};
    const auto [eventUndo, eventFailure] = done([&](auto give) { agent.addEvent(draft, true, give); });
    ASSERT_EQ(failure(eventFailure), "");
    // An undo id is a letter, a colon and the component's id: "e:" for an added event, "r:" for an
    // added reminder, "d:" for a completed one. The two characters are cut off below to look the
    // component up.
    ASSERT_TRUE(eventUndo && eventUndo->starts_with("e:"));
    const auto own = agent.existing(CalendarEntity::events);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->title, "AI 비서");
    // The id of the agent's calendar is kept in the settings, and the new event must lie in that
    // calendar and carry the agent's mark.
    EXPECT_EQ(program().settings->string(AgentCalendar::calendarKey), own->id);
    const std::string eventID = eventUndo->substr(2);
    EXPECT_EQ(eventID.substr(0, eventID.find('/')), own->id);
    EXPECT_NE(OtherApps::shared().stored(eventID).find("X-KETTLEMOOR-AGENT:1"), std::string::npos);

    // Due at 17:00 today, so it would change today's counts for other cases if it were not undone
    // further down.
    ReminderDraft reminder{"우유 사기", AgentDate(std::chrono::seconds(static_cast<long long>(tuesday + 8 * hour))),
                           std::nullopt, true};
    const auto [reminderUndo, reminderFailure] = done([&](auto give) { agent.addReminder(reminder, true, give); });
    ASSERT_EQ(failure(reminderFailure), "");
    const std::string reminderID = reminderUndo->substr(2);
    const std::string stored = OtherApps::shared().stored(reminderID);
    EXPECT_NE(stored.find("BEGIN:VALARM"), std::string::npos) << stored;
    EXPECT_TRUE(agent.inAgentList(reminderID));
    EXPECT_FALSE(agent.inAgentList(Today::shared().report));

    // By rule the agent completes only its own list's reminders.
    EXPECT_EQ(failure(done([&](auto give) { agent.completeReminder(Today::shared().report, true, give); }).second),
              "'AI 비서' 목록 밖의 미리알림은 규칙으로 완료하지 않아요.");
    const auto [completed, completeFailure] = done([&](auto give) { agent.completeReminder(reminderID, true, give); });
    EXPECT_EQ(completed, "d:" + reminderID);
    EXPECT_EQ(done([&](auto give) { agent.completeReminder(reminderID, true, give); }).first, std::nullopt)
        << "already done: nothing to undo";
    // Undoing a completion opens the reminder again but leaves it in the list; removing it takes
    // the "r:" id from when it was added.
    EXPECT_EQ(undone(*completed), "");
    EXPECT_EQ(OtherApps::shared().stored(reminderID).find("STATUS:COMPLETED"), std::string::npos);

    // Undo removes what the agent wrote, and never the owner's own event behind a made-up id.
    EXPECT_EQ(undone("e:" + Today::shared().meeting), "일정을 지우지 못했어요.");
    EXPECT_NE(OtherApps::shared().stored(Today::shared().meeting), "");
    EXPECT_EQ(undone("r:" + Today::shared().report), "미리알림을 지우지 못했어요.");
    EXPECT_EQ(undone(*reminderUndo), "");
    EXPECT_EQ(OtherApps::shared().stored(reminderID), "");
    EXPECT_EQ(undone(*eventUndo), "");
    EXPECT_EQ(OtherApps::shared().stored(eventID), "");
    EXPECT_EQ(undone(*eventUndo), "") << "an event already gone counts as taken back";
}

TEST_F(Eds, ACalendarThatGoesAwayBeforeAQueuedReadRuns) {
    // A calendar of its own, which the program opens, then loses while its EDS thread is busy
    // with work queued before the read: the read answers from the calendars left.
    GError* error = nullptr;
    // Only a draft until it is committed: parent and backend have to be set first, as they make it
    // a calendar kept on this machine.
    ESource* source = e_source_new(nullptr, nullptr, &error);
    e_source_set_parent(source, "local-stub");
    e_source_set_display_name(source, "잠깐");
    e_source_backend_set_backend_name(
        static_cast<ESourceBackend*>(e_source_get_extension(source, E_SOURCE_EXTENSION_CALENDAR)), "local");
    ASSERT_TRUE(e_source_registry_commit_source_sync(OtherApps::shared().registry(), source, nullptr, &error));
    const std::string uid = e_source_get_uid(source);
    // The commit goes over the test's own connection, so the program learns of the new calendar a
    // little later.
    ASSERT_TRUE(program().until([&] {
        const auto calendars = eds::EdsCalendar::shared().calendars(CalendarEntity::events);
        return std::any_of(calendars.begin(), calendars.end(), [&](const auto& calendar) { return calendar.id == uid; });
    }));
    // Let the program open it.
    ASSERT_TRUE(program().answer<bool>([](auto done) { CalendarLink::shared().ready(tuesday, [done] { done(true); }); }));

    // The posted task blocks the EDS thread until the promise is kept, so work posted after it has
    // to wait its turn. The shared future is a handle the task can copy.
    std::promise<void> hold;
    eds::EdsSession::shared().thread().post([gate = hold.get_future().share()] { gate.wait(); });
    const PersonalReads reads = PersonalReads::live();
    // From 4 to 5 April: outside what is held in memory, so the read has to go through the blocked
    // thread, and after the last weekly meeting, so the calendars left have nothing to show.
    auto read = std::async(std::launch::async, [&] { return reads.calendarList(tuesday + 30 * day, tuesday + 31 * day); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the read is queued behind the gate
    // The registry's own copy of the source can be removed; the one made here is only a draft.
    ESource* listed = e_source_registry_ref_source(OtherApps::shared().registry(), uid.c_str());
    // The result is kept and checked only after the gate opens. Leaving the test here with the
    // gate closed would hang it, because the future of the running read waits for that read when
    // it is destroyed.
    const bool removed = listed && e_source_remove_sync(listed, nullptr, &error);
    hold.set_value();
    ASSERT_TRUE(removed);
    // The expected text says that the period has no events: losing one calendar must not turn the
    // whole read into an error.
    EXPECT_EQ(read.get(), "이 기간에는 일정이 없어요.");
    g_object_unref(listed);
    g_object_unref(source);
    const auto calendars = eds::EdsCalendar::shared().calendars(CalendarEntity::events);
    EXPECT_TRUE(std::none_of(calendars.begin(), calendars.end(), [&](const auto& calendar) { return calendar.id == uid; }));
}
