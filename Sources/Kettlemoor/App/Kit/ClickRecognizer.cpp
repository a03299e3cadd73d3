/*
 * Works as a small state machine that its owner feeds with presses, moves and releases, and polls
 * for the passing of time. A release without a drag leaves a pending click, which becomes a double
 * click when a second press is released, or a single click once the window has passed. A move far
 * enough from the press starts a drag instead and drops the pending click.
 */
#include "Kettlemoor/App/Kit/ClickRecognizer.hpp"

namespace kettlemoor {

using Kind = ClickRecognizer::Gesture::Kind;

ClickRecognizer::Gestures ClickRecognizer::mouseDown(desktop::Point p, double t) {
    Gestures result;
    if (!pending_) {
        second_ = false;
    } else if (down_) {
        second_ = true;  // the release of the last press was missed
    } else if (t - pending_->t > doubleClickWindow) {
        // The earlier click is too old to pair up, so it is reported now, at its own place. With a
        // release at 1.00, a press at 1.20 counts as second, but one at 1.30 does not.
        result.push_back({Kind::single, pending_->p, {}});
        pending_.reset();
        second_ = false;
    } else {
        second_ = true;
    }
    down_ = Stamp{p, t};
    last_ = Stamp{p, t};
    dragging_ = false;
    velocity_ = {};
    return result;
}

ClickRecognizer::Gestures ClickRecognizer::mouseMoved(desktop::Point p, double t) {
    if (!down_) return {};
    // Two events with the same time would divide by zero, so the earlier velocity is kept.
    if (last_ && t > last_->t) velocity_ = (p - last_->p) / (t - last_->t);
    last_ = Stamp{p, t};
    if (dragging_) return {{Kind::dragged, p, {}}};
    if (desktop::distance(down_->p, p) > dragDistance) {
        dragging_ = true;
        pending_.reset();
        // The drag begins at the press point, not here, so the distance already covered is not
        // lost.
        return {{Kind::dragBegan, down_->p, {}}, {Kind::dragged, p, {}}};
    }
    return {};
}

ClickRecognizer::Gestures ClickRecognizer::mouseUp(desktop::Point p, double t) {
    if (!down_) return {};
    down_.reset();
    if (dragging_) {
        dragging_ = false;
        // A pointer that rested before the release throws nothing.
        const bool fresh = last_ && t - last_->t <= velocityFreshness;
        return {{Kind::dragEnded, p, fresh ? velocity_ : desktop::Vector{}}};
    }
    if (second_) {
        second_ = false;
        pending_.reset();
        return {{Kind::double_, p, {}}};
    }
    pending_ = Stamp{p, t};
    return {};
}

ClickRecognizer::Gestures ClickRecognizer::poll(double t) {
    // While a second press is held the pending click must wait, since its release still makes a
    // double click, however late.
    if (pending_ && !down_ && t - pending_->t > doubleClickWindow) {
        const desktop::Point at = pending_->p;
        pending_.reset();
        return {{Kind::single, at, {}}};
    }
    return {};
}

std::optional<double> ClickRecognizer::pollAt() const {
    if (!pending_) return std::nullopt;
    return pending_->t + doubleClickWindow;
}

}  // namespace kettlemoor
