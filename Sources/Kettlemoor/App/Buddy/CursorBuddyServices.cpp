/*
 * Lets other parts of the program borrow the buddy for play, hold it for a sponsor or have it type
 * beside a note. Play goes through playing_ and refresh(), while the other errands replace mode_
 * and schedule a quick tick to act on it.
 */
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"

namespace kettlemoor {

namespace {
constexpr double kBusyInterval = 1.0 / 30;
}  // namespace

// Type and Sponsor are not in the list, so a second holdForSponsor() during a hold returns false.
bool CursorBuddy::errandFree() const {
    if (!running() || !surface_->visible() || !(drawn_.width > 0)) return false;
    return mode_.is<Mode::Act>() || mode_.is<Mode::Perch>() || mode_.is<Mode::Story>() || mode_.is<Mode::React>() ||
           mode_.is<Mode::Push>() || mode_.is<Mode::Follow>();
}

// The borrower has the buddy even when nothing was drawn (the result says only where it stood)
// and must give it back.
std::optional<desktop::Rect> CursorBuddy::lendForPlay() {
    std::optional<desktop::Rect> stood;
    if (running() && surface_->visible()) stood = drawn_;
    playing_ = true;
    refresh();
    return stood;
}

void CursorBuddy::giveBackFromPlay(desktop::Point feet) {
    if (!playing_) return;
    playing_ = false;
    // resumeAt_ is set just for this refresh(); a later one must not find the old spot.
    resumeAt_ = feet;
    refresh();
    resumeAt_.reset();
}

bool CursorBuddy::holdForSponsor() {
    if (!errandFree()) return false;
    endStory();
    mode_ = Mode{Mode::Sponsor{env_.uptime()}};
    parked_ = true;
    schedule(kBusyInterval);
    return true;
}

bool CursorBuddy::isHeldForSponsor() const { return mode_.is<Mode::Sponsor>(); }

void CursorBuddy::cheerForSponsor() {
    if (!isHeldForSponsor()) return;
    // This swaps Sponsor for an Act of 1.5 seconds, so a releaseFromSponsor() after it finds no
    // hold and does nothing.
    cheer(env_.uptime() + 1.5);
    schedule(kBusyInterval);
}

void CursorBuddy::releaseFromSponsor() {
    if (!isHeldForSponsor()) return;
    mode_ = Mode{};
    parked_ = true;
    schedule(kBusyInterval);
}

void CursorBuddy::typeAlong(const desktop::Rect& note) {
    const double now = env_.uptime();
    if (const auto* typing = mode_.as<Mode::Type>()) {
        // A buddy on its way home turns back to the note; home stays where the typing began.
        const desktop::Point home = typing->home;
        // home is copied out first because typing points into the mode_ replaced here.
        mode_ = Mode{Mode::Type{note, home, now, false}};
    } else {
        if (!errandFree() || env_.quiet()) return;
        endStory();
        mode_ = Mode{Mode::Type{note, position_, now, false}};
        parked_ = true;
    }
    // tick() uses this count as the frame number of a key-driven gait.
    ++keys_;
    schedule(kBusyInterval);
}

void CursorBuddy::cheer(double until) {
    const BuddyGait gait = has(BuddyGait::special) ? BuddyGait::special
                           : has(BuddyGait::eat)   ? BuddyGait::eat
                                                   : BuddyGait::walk;
    mode_ = Mode{Mode::Act{gait, until}};
    parked_ = true;
    hearts();
}

}  // namespace kettlemoor
