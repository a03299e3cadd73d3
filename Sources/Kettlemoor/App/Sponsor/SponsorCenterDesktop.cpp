// SponsorCenter::shared(): the centre over the program's own desktop, settings and neighbours.

#include <memory>


#include "Desktop/IdleTime.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/ClickGames/ClickGames.hpp"
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/App/Focus/FocusCenter.hpp"
#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/App/Play/StarGame.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/App/Sponsor/SponsorCarrier.hpp"
#include "Kettlemoor/App/Sponsor/SponsorCenter.hpp"
#include "Kettlemoor/App/Sponsor/SponsorRules.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorCardWindow.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorCourier.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorFrame.hpp"
#include "Kettlemoor/Updates/Sponsors/SponsorCheck.hpp"

namespace kettlemoor {
namespace {

// Passes the centre's calls on to a SponsorCourier it owns, so SponsorCenter depends on the stage
// interface and not on the window class.
class DesktopCourier final : public SponsorStage::Courier {
public:
    bool enter() override { return courier_.enter(); }
    void step(double dt) override { courier_.step(dt); }
    void leave(bool happy) override { courier_.leave(happy); }
    // The panel's visibility is asked only once a panel exists; before that the courier counts as
    // not visible.
    bool visible() const override { return courier_.hasPanel() && courier_.panelVisible(); }
    // Walking means having a target. arrive() waits for the target to go before it shows the
    // frame, and schedule() uses the fast period until then.
    bool walking() const override { return courier_.target().has_value(); }
    bool leaving() const override { return courier_.leaving(); }
    desktop::Point head() const override {
        // The middle of the top edge, with y pointing up: x 300 and width 80 give 340, floor 40
        // and height 90 give 130.
        return {courier_.x() + courier_.size().width / 2, courier_.floorY() + courier_.size().height};
    }
    void onClick(std::function<void()> action) override { courier_.onClick = std::move(action); }

private:
    SponsorCourier courier_;
};

class DesktopFrame final : public SponsorStage::Frame {
public:
    void show() override { frame_.show(); }
    void reveal() override { frame_.reveal(); }
    double revealTime() const override { return frame_.revealTime(); }
    // None tells the centre there is no frame to move: placeFrame() then does nothing, and
    // showCard() neither takes an anchor from it nor hides it.
    std::optional<desktop::Point> origin() const override { return frame_.panelOrigin(); }
    void moveTo(desktop::Point origin) override { frame_.moveTo(origin); }
    void hide() override { frame_.orderOut(); }

private:
    SponsorFrame frame_;
};

class DesktopCard final : public SponsorStage::Card {
public:
    DesktopCard(SponsorCenter& center, const desktop::Rect& anchor) : window_(center, anchor) {}
    // This is the visibility half of watchable(). A card that is not visible stops the watch time
    // and starts the pause limit.
    bool seen() const override { return window_.visible(); }
    void hide() override { window_.orderOut(); }

private:
    SponsorCardWindow window_;
};

// Holds no state of its own: whether the buddy is held is kept by CursorBuddy, so holding()
// notices when something else has ended the hold and the scene is then left.
class CursorBuddyCarrier final : public SponsorStage::Buddy {
public:
    // Read from the settings on each call, so changing to a character that may not carry ends a
    // scene whose frame is still covered.
    bool mayCarry() const override { return SponsorCarrier::buddyMayCarry(AppSettings::shared()); }
    bool hold() override { return buddy().holdForSponsor(); }
    bool holding() const override { return buddy().isHeldForSponsor(); }
    void cheer() override { buddy().cheerForSponsor(); }
    void release() override { buddy().releaseFromSponsor(); }
    std::optional<desktop::Point> head() const override { return buddy().head(); }

private:
    static CursorBuddy& buddy() { return CursorBuddy::shared(); }
};

// Called through env(), which keeps the result for a second. The asleep, popoverOpen and busy
// fields are left alone because the centre overwrites them after each reading.
SponsorEnv surroundings() {
    SponsorEnv env;
    env.fullScreen = SponsorCarrier::frontIsFullScreen();
    env.focusRunning = FocusCenter::shared().running();
    // One of the three is enough to count as playing, which breaks off a scene before its card
    // opens.
    env.playing = PlayMode::shared().isPlaying() || StarGame::shared().isOn() ||
                  ClickGames::shared().playing.get().has_value();
    // Unreadable idle time counts as a present user, so the card can still be watched.
    env.idle = desktop::idleSeconds().value_or(0);
    env.muted = SpeechBubbleCenter::shared().isMuted();
    return env;
}

// The first callable does the fetching in the background and done receives its result. The
// returned handle must be kept, as the centre does in refreshTask_, because dropping it drops the
// callback.
platform::Cancellable download(std::function<void(std::optional<UpdateCheck::ManifestBytes>)> done) {
    return UpdateCheck::downloadInBackground([] { return SponsorCheck::fetch(std::nullopt); }, std::move(done));
}

// Fills in every part of the stage. The courier and the frame are made once and reused for each
// scene, while openCard makes a new window per card.
SponsorStage desktopStage() {
    SponsorStage stage;
    stage.courier = std::make_unique<DesktopCourier>();
    stage.frame = std::make_unique<DesktopFrame>();
    stage.buddy = std::make_unique<CursorBuddyCarrier>();
    // The centre is passed in as an argument instead of being captured, since the stage is built
    // before the centre exists.
    stage.openCard = [](SponsorCenter& center, const desktop::Rect& anchor) -> std::unique_ptr<SponsorStage::Card> {
        return std::make_unique<DesktopCard>(center, anchor);
    };
    return stage;
}

SponsorCenter::Neighbours desktopNeighbours() {
    SponsorCenter::Neighbours neighbours;
    neighbours.surroundings = surroundings;
    neighbours.say = [](const std::string& text) {
        SpeechBubbleCenter::Options options;
        options.repeats = true;
        SpeechBubbleCenter::shared().say(text, "system", options);
    };
    neighbours.openLink = [](const std::string& url, std::function<void(bool)> done) {
        // The popover is told to close before the link is handed over, so the request to close
        // does not wait for the browser's answer.
        marloClosePopover().emit();
        AppOpener::shared().openLink(url, std::move(done));
    };
    // Asked after each completed card, also when the day's gifts are used up, because the ticket
    // does not depend on the gift limit.
    neighbours.seasonTicket = [] { return SeasonCenter::shared().sponsorWatched(); };
    // None here sends complete() to its text for a full collection and leaves rewardsToday as it
    // was.
    neighbours.unlockGift = [] { return SponsorGifts::shared().unlock(); };
    neighbours.today = SponsorRules::today;
    neighbours.fetch = download;
    return neighbours;
}

}  // namespace

// The first call builds the centre and later calls return the same one. Nothing run during
// construction may call shared(), because re-entering the initialisation of a static is undefined;
// the callbacks above are stored now and run later.
SponsorCenter& SponsorCenter::shared() {
    // Kept to the end of the process: its windows must not be torn down after the application.
    static SponsorCenter* center =
        new SponsorCenter(AppDefaults::store(), platform::MainQueue::shared(), desktopStage(), desktopNeighbours());
    return *center;
}

}  // namespace kettlemoor
