#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include "Desktop/Geometry.hpp"

namespace desktop {

// The pointer's place for a reader that looks many times a second, as a moving character does on
// every frame: each read takes the answer to the question the read before sent, and sends the
// next, so that no read waits on the server. What it returns is thus one read old. A read that
// comes more than `fresh` seconds after the one before asks anew and waits: a reader waking from a
// rest never sees where the pointer was when it fell asleep. Such a read asks nothing ahead, as
// the next one is likely to come as late and find the answer stale. Under an X11 batch the next
// question is asked last, after all the frame sends (x11::Batch::askLast), so that its answer
// also says the frame is done.
class PointerAhead {
public:
    // How the place is asked: ask sends a question and returns its ticket; answer waits for a
    // ticket's answer (nothing when the server gave none); forget drops a ticket never read.
    struct Source {
        std::function<unsigned()> ask;
        std::function<std::optional<Point>(unsigned)> answer;
        std::function<void(unsigned)> forget;
    };

    // Asks the X server; without one every read is Pointer::location().
    explicit PointerAhead(double fresh);
    PointerAhead(double fresh, Source source);
    ~PointerAhead();
    PointerAhead(const PointerAhead&) = delete;
    PointerAhead& operator=(const PointerAhead&) = delete;

    // now: the reader's clock, in seconds.
    Point location(double now);

private:
    // Held apart, so that a question left to the batch's end finds it gone with its reader.
    struct Questions {
        Source source;
        std::optional<unsigned> pending;
        bool queued = false;  // the next question waits for the batch's end
    };

    void askNext();

    double fresh_;
    std::shared_ptr<Questions> questions_;
    double readAt_ = -std::numeric_limits<double>::infinity();
    Point last_;
};

}  // namespace desktop
