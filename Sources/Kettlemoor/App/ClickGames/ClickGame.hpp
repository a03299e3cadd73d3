#pragma once

namespace kettlemoor {

// One click game. start() puts it on screen and begins it; stop() takes all of it off screen,
// cancels its timers and gives back the cursor buddy if it borrowed it. Only the switchboard
// calls stop(): a game that is over asks the switchboard to end it (GameDesk::end).
class ClickGame {
public:
    virtual ~ClickGame() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
};

}  // namespace kettlemoor
