/*
 * Shows the assistant's chat or, in its place, the settings, security or cleaner page. Each body()
 * asks shown() which one applies; open() changes the answer and emits `changed`, on which the host
 * builds again. Sub-pages are made when first shown, kept across rebuilds and let go once the chat
 * is back. Signals from the model, the monitor, the settings and the agent all end in the same
 * `changed`, so a host has one thing to follow.
 */
#include "Kettlemoor/UI/Assistant/AssistantView.hpp"

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/Cleaner/Security/SecurityCenter.hpp"
#include "Kettlemoor/Metrics/Samplers/SystemMonitor.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Agent/AgentCardView.hpp"
#include "Kettlemoor/UI/Assistant/AssistantSettingsView.hpp"
#include "Kettlemoor/UI/Cleaner/CleanerView.hpp"
#include "Kettlemoor/UI/FriendRoom/AnimatedDog.hpp"
#include "Kettlemoor/UI/Security/SecurityView.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using tessel::L;
using namespace viewkit;

// Ends with the page subscribed to what it displays. byo() and agent() are called in the
// constructor's body, when `services_` is already filled, so the watched objects are the ones the
// page later draws from.
AssistantView::AssistantView(SystemMonitor& monitor, AppSettings& settings, AssistantModel& model,
                             std::function<void()> onBack, bool startOnSettings, Services services)
    : monitor_(monitor),
      settings_(settings),
      model_(model),
      onBack_(std::move(onBack)),
      startOnSettings_(startOnSettings),
      services_(std::move(services)) {
    // One closure is copied into each connection. It holds `this`, so it depends on the page
    // staying at its address, which the deleted copy operations ensure.
    const auto announce = [this] { changed.emit(); };
    watch_.push_back(model_.messages.didChange.connect(announce));
    watch_.push_back(model_.thinking.didChange.connect(announce));
    watch_.push_back(monitor_.load.didChange.connect(announce));
    watch_.push_back(settings_.willChange.connect(announce));
    watch_.push_back(byo().willChange.connect(announce));
    watch_.push_back(AssistantSettings::shared().willChange.connect(announce));
    AgentCenter& center = agent();
    watch_.push_back(center.willChange.connect(announce));
    watch_.push_back(center.progress.didChange.connect(announce));
    watch_.push_back(center.pending.willChange.connect(announce));
    watch_.push_back(center.executor.countingDown.didChange.connect(announce));
    watch_.push_back(AgentCardSources::textsPhoneChanged().connect(announce));
}

AssistantView::~AssistantView() = default;

AgentCenter& AssistantView::agent() const { return services_.agent ? *services_.agent : AgentCenter::shared(); }

// Seconds, as cardNow() interprets them. A clock from the services replaces the main queue's for
// the animation and the cards alike.
double AssistantView::now() const {
    return services_.clock ? services_.clock->now() : platform::MainQueue::shared().clock().now();
}

// Takes the seconds of now() as time since the epoch: 2.5 becomes the point two and a half seconds
// after it. The cast drops any fraction finer than the AgentDate tick.
AgentDate AssistantView::cardNow() const {
    return AgentDate(std::chrono::duration_cast<AgentDate::duration>(std::chrono::duration<double>(now())));
}

// An explicitly opened sub-page wins. Otherwise a page started on settings reports settings until
// `skipStart_` is set, although `sub_` is still empty.
std::optional<AssistantView::Sub> AssistantView::shown() const {
    if (sub_) return sub_;
    if (startOnSettings_ && !skipStart_) return Sub::settings;
    return std::nullopt;
}

void AssistantView::open(std::optional<Sub> sub) {
    const auto before = shown();
    // Without this flag the back button could not leave a page started on settings: `sub_` was
    // empty before and stays empty, so shown() would answer settings again. With it, `before` is
    // settings and `after` is none.
    if (!sub && before == Sub::settings) skipStart_ = true;
    sub_ = sub;
    const auto after = shown();
    // Remembered so that a permission prompt that closes the popover brings the settings back.
    if (after != before) PopoverMemory::shared().assistantSettings = after == Sub::settings;
    // Comes last so that listeners see the new sub-page and the updated memory. It is emitted even
    // if the same page stays on show.
    changed.emit();
}

View AssistantView::body() {
    if (!shown()) {
        // The typed key has to be moved out before the page is dropped on the next line. The check
        // matters because the chat is rebuilt many times with no settings page, and the saved key
        // must survive that.
        if (settingsPage_) typedKey_ = std::move(settingsPage_->typedKey());
        settingsPage_ = nullptr;
        cleanerPage_ = nullptr;
        securityPage_ = nullptr;
        pageWatch_.clear();
        return chat();
    }
    return subPage();
}

// Expects shown() to hold a value. Settings and security are tested by name and the cleaner is
// what remains, so a new Sub value would open the cleaner until it gets a branch.
View AssistantView::subPage() {
    const auto back = [this] { open(std::nullopt); };
    if (shown() == Sub::settings) {
        if (!settingsPage_) {
            settingsPage_ = std::make_shared<AssistantSettingsView>(settings_, back, AssistantSettingsView::Services::shared(), &agent());
            // The exchange hands the saved key to the new page and leaves `typedKey_` empty, so
            // the text is kept in one place at a time.
            settingsPage_->typedKey() = std::exchange(typedKey_, {});
            // Hosts listen to this view alone, so the sub-page's own signal has to be relayed.
            pageWatch_.push_back(settingsPage_->changed.connect([this] { changed.emit(); }));
        }
        return settingsPage_->body();
    }
    if (shown() == Sub::security) {
        if (!securityPage_) {
            securityPage_ = std::make_shared<SecurityView>(SecurityCenter::shared(), back);
            pageWatch_.push_back(securityPage_->changed.connect([this] { changed.emit(); }));
        }
        return securityPage_->body();
    }
    if (!cleanerPage_) {
        // The factory runs only when the page is made, so rebuilds keep the same model. Without a
        // factory a null model is passed.
        cleanerPage_ = std::make_shared<CleanerView>(monitor_, services_.cleanerModel ? services_.cleanerModel() : nullptr,
                                                     back);
        pageWatch_.push_back(cleanerPage_->changed.connect([this] { changed.emit(); }));
    }
    return cleanerPage_->body();
}

View AssistantView::chat() {
    return VStack(8, Alignment::center,
                  {
                      titleBar().padding(Edges::horizontal, 14),
                      header(),
                      waitingBadge(),
                      messages(),
                      quickChips().padding(Edges::horizontal, 12),
                      inputBar().padding(Edges::horizontal, 12),
                  })
        .padding(Edges::vertical, 12)
        // Cards left waiting (also those made while the chat was away) come back into the chat.
        .onAppear([this] { model_.restorePending(); });
}

// Gives an empty view while the agent is inactive or nothing is waiting as of cardNow(). The count
// is cast because `%lld` expects a long long; three waiting cards read "확인 기다리는 일 3개".
View AssistantView::waitingBadge() const {
    const AgentCenter& center = agent();
    if (!center.active()) return View();
    const auto waiting = center.pending.pending(cardNow());
    if (waiting.empty()) return View();
    return Label(L("확인 기다리는 일 %lld개", static_cast<long long>(waiting.size())), "tray.full")
        .font(Font::system(11))
        .foregroundColor(Color::accent);
}

View AssistantView::titleBar() {
    // The title and the button row are separate layers, so the widths of the buttons do not push
    // the title aside. Escape triggers `onBack_`, which leaves the assistant page itself, unlike a
    // sub-page's back button, which returns to the chat.
    return ZStack({
        Text(L("AI 비서")).font(Font::system(13, FontWeight::semibold)),
        HStack(0, Alignment::center,
               {
                   Button(Label(L("뒤로"), "chevron.left"), onBack_, ButtonStyles::borderless)
                       .keyboardShortcut(Key::escape),
                   Spacer(),
                   Button(Symbol("gearshape"), [this] { open(Sub::settings); }, ButtonStyles::borderless)
                       .accessibilityLabel(L("비서 설정")),
               }),
    });
}

View AssistantView::header() {
    // Held in a local because the animated character is given the cache by dereferencing it.
    const auto cache = sprites_.cache(settings_);
    // Read once, so the value mapped by forCPU() and the raw load passed beside it come from the
    // same sample.
    const double load = monitor_.load.get();
    const tessel::Persona persona = AssistantModel::persona(settings_, AssistantSettings::shared());
    return HStack(10, Alignment::center,
                  {
                      AnimatedDog{*cache, tessel::forCPU(load), load, now()}
                          .body()
                          .frame(104, 62),
                      VStack(3, Alignment::leading,
                             {
                                 Text(settings_.characterName()).font(Font::system(14, FontWeight::semibold)),
                                 Text(tessel::label(persona.style))
                                     .font(Font::system(11))
                                     .foregroundColor(Color::secondary),
                                 HStack(4, Alignment::top,
                                        {
                                            Text(engineLine())
                                                .font(Font::system(10))
                                                .foregroundColor(Color::secondary)
                                                .lineLimit(3),
                                            brainMenu(),
                                        }),
                             }),
                      Spacer(0),
                  })
        .padding(8)
        .background(RoundedRectangle(12, Corners::continuous).fill(Color::primary.opacity(0.06)))
        .padding(Edges::horizontal, 12);
}

}  // namespace kettlemoor
