// UI/RecentLog holds the recent-log view.
#include "Kettlemoor/UI/RecentLog/RecentLogView.hpp"

#include <limits>
#include <memory>

#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>

#include "Kettlemoor/Pet/LocalCalendar.hpp"
#include "Kettlemoor/Social/Meet/MeetWire.hpp"
#include "Platform/Text.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/ScrollView.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {
namespace {

using tessel::L;
using namespace viewkit;

// Passed as a frame's maximum width so that day headings and rows stretch across the whole list.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Only the figure after the slash in the composer's counter. Nothing in this view cuts the text to
// it, and the field's placeholder spells out its own 200, so both have to change together.
constexpr std::size_t kLineCharacters = 200;

// Dates are held in seconds while ICU counts milliseconds, so 1.5 is passed on as 1500. A null
// format gives an empty string, which is how a formatter that could not be created shows up in the
// rows and headings.
std::string formatted(const icu::DateFormat* format, double date) {
    if (!format) return {};
    icu::UnicodeString text;
    format->format(date * 1000.0, text);
    std::string utf8;
    return text.toUTF8String(utf8);
}

// The time of day in the user's locale, shortened ("오후 3:05").
std::string timeOfDay(double date) {
    // Built on the first call and kept, since an ICU formatter is costly to create and this runs
    // for each row of each rebuild. The default locale is therefore read once; a later change of
    // it is not picked up.
    static const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, icu::Locale::getDefault()));
    return formatted(format.get(), date);
}

// Abbreviated month, day and abbreviated weekday in the user's locale ("12월 17일 (수)").
std::string monthDay(double date) {
    // Kept between calls like the formatter in timeOfDay(). If it cannot be built, the null result
    // is kept too and the headings of older days stay empty.
    static const std::unique_ptr<icu::DateFormat> format = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale locale = icu::Locale::getDefault();
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(locale, status));
        // Checked before the generator is used, because a failed createInstance() may leave it
        // null.
        if (U_FAILURE(status)) return std::unique_ptr<icu::DateFormat>();
        // The string is a skeleton that names the wanted fields; ICU picks their order and
        // punctuation for the locale. ICU calls do nothing once the status holds a failure, so the
        // single check after the formatter is built covers this call as well.
        const icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString("MMMdEEE"), status);
        auto result = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
        return U_FAILURE(status) ? std::unique_ptr<icu::DateFormat>() : std::unique_ptr<icu::DateFormat>(std::move(result));
    }();
    return formatted(format.get(), date);
}

// Days are compared by number, not by 24-hour spans, so lines from ten to midnight and ten past it
// fall under different headings.
std::int64_t dayOf(double date) { return LocalCalendar::system().dayNumber(date); }

}  // namespace

std::string RecentLogView::pairedName(const std::string&) { return L("친구"); }

// The log and the meet are held by reference and must outlive the view. The draft is only stored
// here; it reaches the text field when the body appears.
RecentLogView::RecentLogView(TalkLog& log, RemoteMeet& meet, NameOf name, std::string draft)
    : log_(log), meet_(meet), name_(std::move(name)), draft_(std::move(draft)) {}

// The switch has no state of its own: it reads and writes the log directly, and the caption below
// follows the same keeps() value at the next rebuild.
View RecentLogView::body() {
    const bool kept = log_.keeps();
    return VStack(8, Alignment::leading,
                  {
                      ScrollViewReader([this](ScrollProxy proxy) { return ScrollView(list(proxy)); }),
                      when(meet_.hasRoom(), [this] { return composer(); }),
                      Toggle(L("3일 동안 이 컴퓨터에 보관"),
                             Binding<bool>{[this] { return log_.keeps(); }, [this](bool on) { log_.setKeeps(on); }})
                          .controlSize(ControlSize::mini)
                          .font(Font::system(11)),
                      Text(kept ? L("이 컴퓨터에만 3일 동안 남고 그보다 오래된 줄은 지워져요. 끄면 파일을 바로 지워요.")
                                : L("기록은 이 컴퓨터 메모리에만 있어서 앱을 끄면 사라져요."))
                          .font(Font::system(11))
                          .foregroundColor(Color::secondary),
                  })
        .padding(12)
        .onAppear([this] {
            // Only an empty field takes the draft, so text already typed survives the view
            // appearing again. The assignment goes past setText(), so filling in the draft does
            // not report typing to the meet.
            if (text.empty()) text = draft_;
        });
}

// Builds one flat list of headings and rows in the order of the log's entries, which is taken to
// be oldest first; nothing is sorted here.
View RecentLogView::list(ScrollProxy proxy) const {
    const auto& entries = log_.entries.get();
    std::vector<View> items;
    if (entries.empty()) {
        items.push_back(Text(L("아직 기록이 없어요")).font(Font::system(13, FontWeight::semibold)).padding(Edges::vertical, 6));
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TalkEntry& entry = entries[i];
        // A heading comes before the first entry and wherever the day differs from the entry
        // before. Entries on days 10, 10 and 11 give heading, row, row, heading, row.
        if (i == 0 || dayOf(entry.date) != dayOf(entries[i - 1].date)) items.push_back(day(entry.date));
        View shown = row(entry);
        // A new last line brings itself into view, its bottom at the bottom of the list.
        if (i + 1 == entries.size()) shown = shown.onAppear([proxy, id = entry.id] { proxy.scrollTo(id); });
        // This id is the one proxy.scrollTo() was given above, so the two must stay the same
        // value.
        items.push_back(shown.id(entry.id));
    }
    return VStack(4, Alignment::leading, std::move(items)).padding(Edges::vertical, 4);
}

// Today comes from the log's clock, so the titles agree with the log's own time. A difference of 0
// or 1 gets a word; anything else, including a date ahead of the clock, is written out.
View RecentLogView::day(double date) const {
    const std::int64_t days = dayOf(log_.clock().now()) - dayOf(date);
    const std::string title = days == 0 ? L("오늘") : days == 1 ? L("어제") : monthDay(date);
    return Text(title)
        .font(Font::system(11, FontWeight::bold, FontDesign::rounded))
        .foregroundColor(Color::secondary)
        .frame(FrameLimits().maxWidth(kInfinity))
        .padding(Edges::top, 6);
}

// The thread "meet" marks the remote gathering; any other thread is handed to name_ as a friend's
// ID, so that literal must match what the log stores.
View RecentLogView::row(const TalkEntry& entry) const {
    const bool meet = entry.thread == "meet";
    const std::string title = meet ? "\U0001F30F " + L("원격 모임") : "\U0001F4F6 " + name_(entry.thread);
    // The user's own lines come first, then the name stored with the entry, and only without one
    // the name looked up from the thread.
    const std::string speaker = entry.mine ? L("나") : !entry.name.empty() ? entry.name : name_(entry.thread);
    return VStack(2, Alignment::leading,
                  {
                      HStack(6, Alignment::center,
                             {
                                 Text(timeOfDay(entry.date))
                                     .font(Font::system(10).monospacedDigit())
                                     .foregroundColor(Color::secondary),
                                 Text(title)
                                     .font(Font::system(10, FontWeight::semibold))
                                     .lineLimit(1)
                                     .padding(Edges::horizontal, 5)
                                     .padding(Edges::vertical, 1)
                                     .background(Capsule().fill(Color::primary.opacity(0.07))),
                                 Spacer(),
                                 when(entry.mine && entry.state.has_value(),
                                      [&] { return state(*entry.state, entry); }),
                             }),
                      Text(speaker + ": " + entry.text)
                          .font(Font::system(12))
                          .foregroundColor(entry.note ? Color::secondary : Color::primary),
                  })
        .padding(Edges::horizontal, 8)
        .padding(Edges::vertical, 5)
        .frame(FrameLimits().maxWidth(kInfinity).alignment(Alignment::leading))
        .background(RoundedRectangle(8).fill(entry.mine ? Color::accent.opacity(0.12) : Color::primary.opacity(0.05)));
}

View RecentLogView::state(TalkState state, const TalkEntry& entry) const {
    switch (state) {
        case TalkState::pending:
            return Text(L("보내는 중")).font(Font::system(10)).foregroundColor(Color::secondary);
        case TalkState::sent:
            return Label(L("보냄"), "checkmark").font(Font::system(10)).foregroundColor(Color::secondary);
        case TalkState::failed:
            // The button copies the text and ID because entry is a reference into the log, which
            // may have changed by the time of the press. Passing the old ID marks this as a
            // resend; send() passes none.
            return HStack(4, Alignment::center,
                          {
                              Label(L("못 보냄"), "exclamationmark.triangle.fill")
                                  .font(Font::system(10, FontWeight::semibold))
                                  .foregroundColor(Color::orange),
                              Button(L("다시 보내기"), [this, text = entry.text, id = entry.msgID] { meet_.sendLine(text, id); })
                                  .controlSize(ControlSize::mini),
                          });
    }
    // Each case above returns, so this is reached only by a value outside the three, which shows
    // nothing.
    return View();
}

// The counter and the send button go by what MeetWire::chat() makes of the typed text, not by the
// raw text, so input that it reduces to nothing cannot be sent. The field itself keeps showing the
// raw text.
View RecentLogView::composer() {
    const std::string line = MeetWire::chat(text);
    return HStack(6, Alignment::center,
                  {
                      TextField(L("원격 모임에 한마디 (200자까지)"),
                                Binding<std::string>{[this] { return text; }, [this](std::string v) { setText(std::move(v)); }}),
                      Text(std::to_string(platform::text::characterCount(line)) + "/" + std::to_string(kLineCharacters))
                          .font(Font::system(10).monospacedDigit())
                          .foregroundColor(Color::secondary),
                      Button(L("보내기"), [this] { send(); })
                          .keyboardShortcut(Key::enter)
                          .controlSize(ControlSize::small)
                          .disabled(line.empty()),
                  });
}

// The comparison has to come before the move. The meet hears of typing only when the text really
// changed and is not empty, so clearing the field or writing back the same value stays silent.
void RecentLogView::setText(std::string value) {
    const bool changed = value != text;
    text = std::move(value);
    if (changed && !text.empty()) meet_.typed();
}

// The field is emptied only when sendLine() accepts the line; a refused one stays there for
// another try.
void RecentLogView::send() {
    if (meet_.sendLine(text, std::nullopt)) text.clear();
}

}  // namespace kettlemoor
