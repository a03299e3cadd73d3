#include "Kettlemoor/Mail/SourceSwitch.hpp"

namespace kettlemoor {

SourceSwitch::SourceSwitch(Background background, std::function<void()> apply)
    : background_(std::move(background)), apply_(std::move(apply)) {}

void SourceSwitch::follow(platform::Signal<bool>& switched, bool onNow) {
    switched_ = switched.connect([this](bool on) { want(on); });
    if (onNow) want(true);
}

void SourceSwitch::want(bool on) {
    wanted_ = on;
    background_(apply_);
}

}  // namespace kettlemoor
