// App/QuickAsk holds the quick-ask panel.
#include "Kettlemoor/App/QuickAsk/FriendQuickAsk.hpp"

#include "Kettlemoor/Services/Text/LinePick.hpp"
#include "Kettlemoor/App/QuickAsk/QuickAskClicks.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Assistant/Engines/TemplateEngine.hpp"
#include "Kettlemoor/UI/Focus/FirstClickHost.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

FriendQuickAsk::FriendQuickAsk(platform::MainQueue& queue, Hooks hooks, Desk desk)
    : queue_(queue), hooks_(std::move(hooks)), desk_(std::move(desk)) {}

// Defined here because the header only forward-declares FirstClickHost and QuickAskClicks, and
// destroying the unique_ptr members needs their full types.
FriendQuickAsk::~FriendQuickAsk() = default;

std::string FriendQuickAsk::shortText(Chip chip) {
    switch (chip) {
    case Chip::progress: return L("✅ 오늘 진도");
    case Chip::now: return L("👉 지금 할 일");
    case Chip::next: return L("📅 다음 일정");
    case Chip::cheer: return L("📣 응원해 줘");
    case Chip::dance: return L("💃 춤춰 줘");
    }
    // Reached only by a value outside the enumeration. As the switch has no default label, the
    // compiler can warn when a new chip lacks a case.
    return {};
}

std::string FriendQuickAsk::title(Chip chip) {
    switch (chip) {
    case Chip::progress: return L("오늘 할 일 얼마나 했어요?");
    case Chip::now: return L("지금 할 일 뭐 있어요?");
    case Chip::next: return L("다음 일정은요?");
    case Chip::cheer: return L("응원해 줘");
    case Chip::dance: return L("춤춰 줘");
    }
    return {};
}

// Sets the fields without an announcement, since nothing can be connected to the new store yet.
// The card follows the same rule as in finish().
std::unique_ptr<FriendQuickAsk> FriendQuickAsk::sample(TodoProgress progress, platform::MainQueue& queue, Hooks hooks,
                                                       Desk desk) {
    auto store = std::make_unique<FriendQuickAsk>(queue, std::move(hooks), std::move(desk));
    store->answer_ = TodoProgress::answer(progress, store->polite());
    store->asked_ = Chip::progress;
    store->progress_ = progress;
    store->card_ = progress.total > 0 && progress.done >= progress.total ? PoseCard::proud : PoseCard::cheer;
    return store;
}

// Unlike finish(), this leaves turn_ alone and rings no chime. It drops the progress and to-dos of
// an earlier answer, which would not belong to the given text.
void FriendQuickAsk::present(std::string answer, Chip asked, PoseCard card) {
    announce([&] {
        answer_ = std::move(answer);
        asked_ = asked;
        card_ = card;
        todos_ = false;
        progress_.reset();
    });
}

// Clears only the extras: the old answer and its chip stay until finish() replaces them. The
// speech level and the time are read once and passed along, so a slow read cannot change them
// midway.
void FriendQuickAsk::ask(Chip chip) {
    const bool polite = hooks_.polite();
    announce([this] {
        todos_ = false;
        progress_.reset();
    });
    const double now = queue_.clock().now();
    switch (chip) {
    case Chip::progress:
        return afterRead(now, polite, &FriendQuickAsk::answerProgress);
    case Chip::now:
        return afterRead(now, polite, &FriendQuickAsk::answerTodos);
    case Chip::next:
        return afterRead(now, polite, &FriendQuickAsk::answerNextEvent);
    case Chip::cheer:
    case Chip::dance:
        return celebrate(chip, polite);
    }
}

// The chip's method comes as a pointer to member, so one guarded callback serves all three reading
// chips. The first dereference of self gives the stored pointer, the second the store itself.
void FriendQuickAsk::afterRead(double now, bool polite, Answer answer) {
    hooks_.whenRead(now, [weak = std::weak_ptr<FriendQuickAsk*>(self_), now, polite, answer] {
        if (const auto self = weak.lock()) ((**self).*answer)(now, polite);
    });
}

void FriendQuickAsk::answerProgress(double now, bool polite) {
    hooks_.todayProgress(now, hooks_.remindersOn(),
                         [weak = std::weak_ptr<FriendQuickAsk*>(self_), polite](std::optional<TodoProgress> progress) {
                             const auto self = weak.lock();
                             if (!self) return;
                             FriendQuickAsk& store = **self;
                             // The progress is set through the callback so that it changes under
                             // the same announcement as the answer and is in place when finish()
                             // picks the card.
                             store.finish(Chip::progress, TodoProgress::answer(progress, polite), [&store, progress] {
                                 store.progress_ = progress;
                                 store.todos_ = store.hooks_.remindersOn();
                             });
                         });
}

void FriendQuickAsk::answerTodos(double now, bool polite) {
    // With the switch off or the access missing, no to-dos are read and the answer is the one for
    // absent progress.
    if (!hooks_.remindersOn() || !hooks_.remindersAccess()) {
        return finish(Chip::now, TodoProgress::answer(std::nullopt, polite), [] {});
    }
    hooks_.todayTodos(now, [weak = std::weak_ptr<FriendQuickAsk*>(self_), polite](std::vector<std::string> titles) {
        const auto self = weak.lock();
        if (!self) return;
        FriendQuickAsk& store = **self;
        store.finish(Chip::now, TodoProgress::next(titles, polite), [&store] { store.todos_ = true; });
    });
}

void FriendQuickAsk::answerNextEvent(double now, bool polite) {
    std::optional<Event> event;
    if (hooks_.calendarOn()) {
        event = hooks_.nextEvent(now);
        // The answer quotes the title and fits its ending to it, so an untitled event gets a
        // general word instead.
        if (event && event->title.empty()) event->title = L("일정");
    }
    // Both the switch and the access are needed; if either is missing, nextEvent() ignores the
    // event and says that the calendar is not connected.
    const bool linked = hooks_.calendarOn() && hooks_.eventsAccess();
    finish(Chip::next, nextEvent(event, linked, polite, hooks_.clockText), [] {});
}

// Needs nothing from the calendar or the reminders, so unlike the other chips it finishes before
// ask() returns.
void FriendQuickAsk::celebrate(Chip chip, bool polite) {
    const bool cheer = chip == Chip::cheer;
    const auto& pair = LinePick::pick(cheer ? "chat.cheer" : "chat.dance",
                                      cheer ? TemplateEngine::cheerLines() : TemplateEngine::danceLines());
    std::string answer = hooks_.exclaim(L(polite ? pair.polite : pair.casual));
    hooks_.celebrate(cheer ? PoseCard::cheer : PoseCard::dance);
    finish(chip, std::move(answer), [] {});
}

// The order matters: fields() runs before the card is chosen, because the progress card reads
// progress_. The turn grows even when the new text equals the old, so a repeated answer can still
// be told apart.
void FriendQuickAsk::finish(Chip chip, std::string answer, const std::function<void()>& fields) {
    announce([&] {
        answer_ = std::move(answer);
        fields();
        asked_ = chip;
        switch (chip) {
        case Chip::progress:
            // 3 of 3 done gives the proud card, 2 of 3 the cheering one. The check on total keeps
            // an empty day, 0 of 0, from counting as finished.
            card_ = progress_ && progress_->total > 0 && progress_->done >= progress_->total ? PoseCard::proud
                                                                                             : PoseCard::cheer;
            break;
        case Chip::cheer: card_ = PoseCard::cheer; break;
        case Chip::dance: card_ = PoseCard::dance; break;
        case Chip::now:
        case Chip::next: card_ = PoseCard::wave; break;
        }
        ++turn_;
    });
    // Rings after the change is complete. The now and next chips end on the wave card and stay
    // silent; progress rings even when work is left.
    if (card_ != PoseCard::wave && hooks_.sound()) hooks_.chime();
}

// The ranges include both ends and leave no gap from 5 to 21. Hours 22, 23 and 0 to 4 fall through
// to the late-night line.
std::string FriendQuickAsk::greeting(int hour, bool polite) {
    if (hour >= 5 && hour <= 10) return polite ? L("좋은 아침이에요! 뭐 궁금해요?") : L("좋은 아침! 뭐 궁금해?");
    if (hour >= 11 && hour <= 13) return polite ? L("점심 먹었어요? 뭐 궁금해요?") : L("점심 먹었어? 뭐 궁금해?");
    if (hour >= 14 && hour <= 17) return polite ? L("오후도 힘내요! 뭐 궁금해요?") : L("오후도 힘내! 뭐 궁금해?");
    if (hour >= 18 && hour <= 21) return polite ? L("오늘 하루 어땠어요? 뭐 궁금해요?") : L("오늘 하루 어땠어? 뭐 궁금해?");
    return polite ? L("밤이 깊었네요. 뭐 도와줄까요?") : L("밤이 깊었네. 뭐 도와줄까?");
}

std::string FriendQuickAsk::nextEvent(const std::optional<Event>& event, bool linked, bool polite,
                                      const std::function<std::string(double)>& clockText) {
    if (!linked) {
        return polite ? L("캘린더가 연결돼 있지 않아서 알 수 없어요. 비서 설정에서 캘린더를 켜 주세요.")
                      : L("캘린더가 연결돼 있지 않아서 몰라. 비서 설정에서 캘린더를 켜 줘.");
    }
    if (!event) return polite ? L("오늘 남은 일정은 없어요.") : L("오늘 남은 일정은 없어.");
    // The ending depends on whether the title's last syllable closes with a consonant: politely,
    // 수업 takes 이에요 and 회의 takes 예요.
    const std::string ending = koreanPiece(polite ? particle(event->title, "이에요", "예요")
                                                  : particle(event->title, "이야", "야"));
    return L("다음 일정은 %@ '%@'%@.", clockText(event->start), event->title, ending);
}

// December has its own set, while January and February fall through to the last one.
std::array<std::string_view, 3> FriendQuickAsk::confetti(int month) {
    if (month >= 3 && month <= 5) return {"🌸", "🌷", "✨"};
    if (month >= 6 && month <= 8) return {"🍉", "🌻", "✨"};
    if (month >= 9 && month <= 11) return {"🍂", "🍁", "✨"};
    if (month == 12) return {"⛄️", "❄️", "✨"};
    return {"✨", "💖", "⭐️"};
}

}  // namespace kettlemoor
