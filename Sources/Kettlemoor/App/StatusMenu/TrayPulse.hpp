#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Kettlemoor/App/StatusMenu/StatusMenu.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "TesselCore/Models.hpp"

namespace kettlemoor {

class DogSpriteCache;

// Keeps the status item's picture alive: once a second it reads the processor share, which picks
// the character's pose and how fast its frames follow each other, and it draws into the picture
// the focus clock while the focus timer shows one, else the percentage while its switch is on.
// A picture is drawn only when its frame or its text has changed; while frames play, a new text
// waits for the next frame rather than drawing a picture of its own. Frames that a whole loop
// showed alike in the tray stop until the pose or the text changes. While the desktop has no tray
// to show it in, nothing is read, played or drawn; the next second after a tray comes up, the
// picture is. Main thread.
class TrayPulse {
public:
    struct Environment {
        platform::MainQueue& queue;
        std::function<double()> cpu;  // the processor share, 0...1
        std::function<bool()> showPercent;
        std::function<std::optional<std::string>()> focusClock;  // none when the focus shows none
        // Shows the face; false when the tray's picture looks as it did (frames alike at its size).
        std::function<bool(const StatusFace&)> draw;
        std::function<bool()> trayShown;  // none: a tray is always there
    };

    static constexpr double sampleEvery = 1;

    explicit TrayPulse(Environment environment);
    TrayPulse(const TrayPulse&) = delete;
    TrayPulse& operator=(const TrayPulse&) = delete;

    // The character whose frames are played, and the still face (its title and tooltip) to start
    // from; drawn at once. Sampling starts with the first call.
    void show(std::shared_ptr<const DogSpriteCache> sprites, StatusFace still);

    // The percentage, 0 to 100, of the last reading.
    int percent() const { return percent_; }
    tessel::DogPose pose() const { return pose_; }
    int frame() const { return frame_; }
    const StatusFace& shown() const { return shown_; }

    // The text drawn into the picture for a reading, or empty.
    static std::string badge(int percent, bool showPercent, const std::optional<std::string>& focusClock);
    static std::string tooltip(const std::string& name, int percent, bool showPercent,
                               const std::optional<std::string>& focusClock);

private:
    bool trayThere() const;
    void sample();
    void advance();
    void scheduleFrame();
    void drawIfChanged();

    Environment env_;
    std::shared_ptr<const DogSpriteCache> sprites_;
    StatusFace still_;
    StatusFace shown_;
    bool drawn_ = false;
    double share_ = 0;
    int percent_ = 0;
    tessel::DogPose pose_ = tessel::DogPose::lying;
    int frame_ = 0;
    std::size_t alike_ = 0;  // frames in a row that left the tray's picture as it was
    platform::Cancellable sampling_;
    platform::Cancellable nextFrame_;
};

}  // namespace kettlemoor
