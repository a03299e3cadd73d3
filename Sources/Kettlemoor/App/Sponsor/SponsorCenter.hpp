#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Kettlemoor/App/Sponsor/SponsorStage.hpp"
#include "Kettlemoor/App/Sponsor/SponsorState.hpp"
#include "Kettlemoor/Updates/Sponsors/SponsorManifest.hpp"
#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "Platform/Timer.hpp"

namespace kettlemoor {

// One reading of what the user is doing, renewed at most once a second.
struct SponsorEnv {
    bool fullScreen = false;    // the front window fills a screen
    bool focusRunning = false;  // a focus session runs
    bool playing = false;       // play mode, the star game or a click game
    bool asleep = false;        // the user is away
    double idle = 0;            // seconds since the last input
    bool muted = false;         // speech bubbles are muted or the screen may be shared
    bool popoverOpen = false;
    bool busy = false;          // a scene is under way
    friend bool operator==(const SponsorEnv&, const SponsorEnv&) = default;
};

// The sponsor friend's scene: on request a carrier brings a covered frame, the cloth falls, a
// card opens above it, and a card watched for 15 s completes and may give a gift and a season
// ticket. Keeps "sponsor.state" and refreshes the signed sponsor document when the one in use is
// more than a day old. Main thread only; nothing starts a scene but showNow().
class SponsorCenter {
public:
    enum class Phase { idle, arriving, waiting, revealing, viewing, done };
    enum class Carrier { buddy, courier };
    struct DoneText {
        std::string title;
        std::string detail;
        friend bool operator==(const DoneText&, const DoneText&) = default;
    };

    // What the centre asks of the rest of the program.
    struct Neighbours {
        // The outside fields of SponsorEnv (fullScreen, focusRunning, playing, idle, muted).
        std::function<SponsorEnv()> surroundings;
        // Lets the character say an unasked system line.
        std::function<void(const std::string&)> say;
        // Opens a link in the user's browser; done hears whether it was taken.
        std::function<void(const std::string& url, std::function<void(bool opened)> done)> openLink;
        // The season's ticket for a watched card; true when one was given.
        std::function<bool()> seasonTicket;
        // Opens the next sponsor gift; none when there is none to open.
        std::function<std::optional<SponsorGift>()> unlockGift;
        // The current day text.
        std::function<std::string()> today;
        // Starts downloading the document and its signature; calls back on the main thread with
        // them, or with none after any failure. Dropping the handle drops the call.
        std::function<platform::Cancellable(std::function<void(std::optional<UpdateCheck::ManifestBytes>)>)> fetch;
    };

    static constexpr double watchTime = 15;
    static constexpr double maxIdle = 20;
    static constexpr double maxOpen = 300;
    static constexpr double maxPaused = 120;
    static constexpr double doneTime = 4;
    static constexpr double freshFor = 86'400;
    static constexpr std::size_t maxManifestBytes = 65'536;

    SponsorCenter(std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue, SponsorStage stage,
                  Neighbours neighbours, std::string publicKey = std::string(UpdateCheck::publicKey));
    ~SponsorCenter();
    SponsorCenter(const SponsorCenter&) = delete;
    SponsorCenter& operator=(const SponsorCenter&) = delete;

    // Over AppDefaults::store(), the program's queue and desktop, made on first use.
    static SponsorCenter& shared();

    // Starts a scene when none is under way (refreshing a stale document first); reveals a
    // waiting frame.
    void showNow();
    // No more offers today; a frame not yet opened goes away, an open card stays.
    void stopToday();
    // Opens the current card's link; nothing when it has none that may be opened.
    void visit();
    // Closes the card or ends whatever scene is under way.
    void close();

    const SponsorState& state() const { return state_; }
    // Saved when it differs from the current state.
    void setState(SponsorState state);
    Phase phase() const { return phase_; }
    const std::optional<SponsorCard>& card() const { return card_; }
    double watched() const { return watched_; }  // 0 to watchTime
    bool paused() const { return paused_; }      // the open card is not being watched
    const std::optional<DoneText>& doneText() const { return doneText_; }
    const SponsorManifest& manifest() const { return manifest_; }
    // The timer's period; 0 while there is none.
    double interval() const { return timer_.running() ? interval_ : 0; }

    // Announced around every change of the values above.
    platform::Signal<> willChange;
    platform::Signal<> didChange;

private:
    void announce(const std::function<void()>& change);
    void save();
    void refreshManifest(std::function<void()> then);
    void refreshed(const std::optional<UpdateCheck::ManifestBytes>& bytes, std::int64_t minSerial);
    void showFromList();
    void begin();
    void setPhase(Phase phase);
    void schedule();
    void tick();
    const SponsorEnv& env(bool force);
    bool interrupted();
    bool watchable();
    std::optional<desktop::Point> carrierHead() const;
    void placeFrame();
    void arrive();
    void reveal();
    void showCard();
    void complete();
    void leave();
    void openIfWaiting();

    std::shared_ptr<platform::SettingsStore> defaults_;
    platform::MainQueue& queue_;
    SponsorStage stage_;
    Neighbours neighbours_;
    std::string publicKey_;
    SponsorManifest manifest_;

    SponsorState state_;
    Phase phase_ = Phase::idle;
    std::optional<SponsorCard> card_;
    double watched_ = 0;
    bool paused_ = false;
    std::optional<DoneText> doneText_;

    std::optional<Carrier> carrier_;
    std::unique_ptr<SponsorStage::Card> cardWindow_;
    double phaseAt_ = 0;
    double lastTick_ = 0;
    double envAt_ = -10;
    SponsorEnv lastEnv_;
    platform::Timer timer_;
    double interval_ = 0;
    std::set<std::string> away_;  // reasons the user is away; nothing adds one yet
    std::optional<double> pausedAt_;
    platform::Cancellable refreshTask_;
};

}  // namespace kettlemoor
