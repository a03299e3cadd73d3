#pragma once

#include <memory>

#include "Kettlemoor/UI/Focus/FirstClickHost.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "Platform/Timer.hpp"

class QObject;

namespace kettlemoor {

class BreathCenter;

// The floating panel of the breathing break: the breath view of one center in a first-click
// host, centred on the first screen's visible frame and moved by dragging its background; Esc
// closes it. While the scene moves it redraws 30 times a second. Made once and reused; main
// thread only.
class BreathPanel {
public:
    explicit BreathPanel(platform::MainQueue& queue);
    ~BreathPanel();
    BreathPanel(const BreathPanel&) = delete;
    BreathPanel& operator=(const BreathPanel&) = delete;

    // Shows the center's view (made on the first show), sized to it and centred.
    void show(BreathCenter& center);
    void hide();

private:
    void follow();

    platform::MainQueue& queue_;
    FirstClickHost host_;
    BreathCenter* center_ = nullptr;
    platform::Subscription watch_;
    platform::Timer frames_;
    std::unique_ptr<QObject> drag_;
    std::unique_ptr<QObject> escape_;
};

}  // namespace kettlemoor
