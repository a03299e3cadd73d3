#pragma once

#include <functional>
#include <memory>

#include "Desktop/Sound/AudioPlayer.hpp"
#include "Kettlemoor/App/Breath/BreathScene.hpp"
#include "Kettlemoor/App/Breath/BreathStage.hpp"
#include "Kettlemoor/App/Breath/BreathTally.hpp"
#include "Kettlemoor/Services/Bubbles/PoseCard.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The breathing break: its settings, its stages, the day's tally, the bowl and the panel. At most
// one timed action is pending at a time (the offer's expiry, the finish, the auto-close); each
// new one replaces the last, and each checks the stage before it acts. Main thread only.
class BreathCenter {
public:
    // What the break needs of the rest of the program. An empty function is a no-op, or false.
    struct Environment {
        std::function<bool()> quiet;     // do not disturb: quiet mode, a meeting, a recording
        std::function<bool()> polite;    // the persona speaks politely
        std::function<bool()> soundsOn;  // the desktop friends' sounds switch
        std::function<void()> bonus;     // a finished break's coins, when the season is on
        std::function<void(PoseCard)> celebrate;
        std::function<std::unique_ptr<desktop::AudioPlayer>(desktop::PCM)> player;
        std::function<void(BreathCenter&)> showPanel;  // show (creating it once) and centre
        std::function<void()> hidePanel;
    };

    static constexpr double offerSeconds = 20;
    static constexpr double closeAfterDone = 6;
    static constexpr double bowlFrequency = 196;
    static constexpr double bowlSeconds = 5;
    static constexpr double bowlVolume = 0.6;

    BreathCenter(platform::SettingsStore& defaults, platform::MainQueue& queue, Environment environment);
    BreathCenter(const BreathCenter&) = delete;
    BreathCenter& operator=(const BreathCenter&) = delete;

    // The program's break over AppDefaults::store(), made on first use.
    static BreathCenter& shared();
    // The program's services, its panel included.
    static Environment programEnvironment();

    // Announced after every change of the values below.
    platform::Signal<> changed;

    BreathScene scene() const { return scene_; }
    bool sound() const { return sound_; }
    bool offerAfterFocus() const { return offerAfterFocus_; }
    // Each stored at once.
    void setScene(BreathScene scene);
    void setSound(bool on);
    void setOfferAfterFocus(bool on);

    const BreathStage& stage() const { return stage_; }
    const BreathTally& tally() const { return tally_; }
    // The tally's count when it is today's, else 0.
    int todayCount() const;
    bool polite() const;
    double now() const { return queue_.clock().now(); }

    // The panel for a break the user chose; nothing while a break runs.
    void open();
    // The panel after a focus session, when the offer is on, no panel shows and nothing keeps
    // it quiet; it closes by itself after 20 s unless the user acted.
    void offer();
    // Starts the breathing with a strike of the bowl; it finishes 32 s later.
    void start();
    // Ends everything: the pending action, the panel, the bowl. A running break is not counted.
    void close();
    // For the screenshot render: the stage, and today's tally at count. Nothing is stored.
    void seed(BreathStage stage, int count);

private:
    void show(BreathStage stage);
    void after(double seconds, std::function<void()> action);
    void finish();
    void ring();
    void setStage(BreathStage stage);

    platform::SettingsStore& defaults_;
    platform::MainQueue& queue_;
    Environment env_;
    BreathScene scene_;
    bool sound_;
    bool offerAfterFocus_;
    BreathStage stage_;
    BreathTally tally_;
    platform::Cancellable next_;
    std::unique_ptr<desktop::AudioPlayer> player_;
};

}  // namespace kettlemoor
