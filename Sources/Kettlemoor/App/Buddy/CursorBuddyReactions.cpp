/*
 * Turns a reaction into a cry, a React mode, a mark and sometimes a spoken line. The lines for
 * dizzy and pout share dizzyAfter_ with the shake check in tick(), so they hold each other back.
 */
#include "Kettlemoor/App/Buddy/CursorBuddy.hpp"
#include "Kettlemoor/Services/Text/LinePick.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

void CursorBuddy::react(Reaction reaction, double now) {
    // These modes go on undisturbed: the reaction is dropped before it cries or changes anything.
    if (mode_.is<Mode::Hang>() || mode_.is<Mode::Drop>() || mode_.is<Mode::Fly>() || mode_.is<Mode::Deliver>() ||
        mode_.is<Mode::Kick>() || mode_.is<Mode::Sponsor>()) {
        return;
    }
    endStory();
    env_.cry(FriendCry::of(reaction));
    if (reaction == Reaction::pout) facingLeft_ = !facingLeft_;
    mode_ = Mode{Mode::React{reaction, now}};
    parked_ = true;
    if (const auto m = kettlemoor::mark(reaction)) mark(m->text, m->color);

    // After a line at 100 s, a pout at 120 s still shows its mark but stays silent until 130 s.
    if ((reaction == Reaction::dizzy || reaction == Reaction::pout) && now >= dizzyAfter_) {
        dizzyAfter_ = now + 30;
        if (reaction == Reaction::dizzy) {
            sayDizzy();
        } else {
            env_.say(env_.dress(tessel::L("그만 눌러요, 흥!")));
        }
    }
}

void CursorBuddy::sayDizzy() {
    const std::vector<std::string> lines{tessel::L("어질어질…"), tessel::L("세상이 빙글빙글 돌아요"),
                                         tessel::L("눈앞이 핑핑 돌아요")};
    const std::string line = LinePick::pick("buddy.dizzy", lines);
    const auto cries = env_.cries();
    // The line is dressed only when there is no cry to put before it.
    env_.say(cries.empty() ? env_.dress(line) : LinePick::pick("buddy.cry", cries) + " " + line);
}

}  // namespace kettlemoor
