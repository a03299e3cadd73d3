/*
 * Keeps one pointer question ahead of its reader. location takes the pending ticket or asks anew,
 * has askNext send the following question, then waits for its own answer. The state sits in
 * Questions, which the batch's callback reaches through a weak pointer.
 */
#include "Desktop/PointerAhead.hpp"

#include <cstdlib>

#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Desktop/X11.hpp"

namespace desktop {
namespace {

PointerAhead::Source serverSource() {
    xcb_connection_t* c = x11::connection();
    // An empty Source makes location fall back to Pointer::location().
    if (!c) return {};
    return {.ask =
                [c, root = x11::root()] {
                    // Not flushed: the question leaves with the batch it ends, or at the latest
                    // when its answer is awaited, which sends it.
                    return xcb_query_pointer(c, root).sequence;
                },
            .answer = [c](unsigned ticket) -> std::optional<Point> {
                xcb_query_pointer_reply_t* reply = xcb_query_pointer_reply(c, {ticket}, nullptr);
                if (!reply) return std::nullopt;
                const Point root{double(reply->root_x), double(reply->root_y)};
                std::free(reply);
                return Screens::shared().space().globalFromRootPixels(root);
            },
            .forget = [c](unsigned ticket) { xcb_discard_reply(c, ticket); }};
}

}  // namespace

PointerAhead::PointerAhead(double fresh) : PointerAhead(fresh, serverSource()) {}

PointerAhead::PointerAhead(double fresh, Source source)
    : fresh_(fresh), questions_(std::make_shared<Questions>(Questions{std::move(source), std::nullopt, false})) {}

PointerAhead::~PointerAhead() {
    // A ticket never read must be dropped, or its reply would stay queued in the connection.
    if (questions_->pending) questions_->source.forget(*questions_->pending);
}

Point PointerAhead::location(double now) {
    Questions& q = *questions_;
    if (!q.source.ask) return Pointer::location();
    // readAt_ starts at minus infinity, so the first read is never often. With fresh_ at 0.1, a
    // read 0.05 s after the last one is; one a second later drops the old ticket.
    const bool often = now - readAt_ <= fresh_;
    readAt_ = now;
    if (q.pending && !often) {
        q.source.forget(*q.pending);
        q.pending.reset();
    }
    // A second read before the batch's end finds no question sent and asks its own.
    const unsigned ticket = q.pending ? *q.pending : q.source.ask();
    // Cleared before askNext, which may store a new ticket here at once.
    q.pending.reset();
    if (often) askNext();
    // Without an answer the last known place is returned again.
    if (const auto place = q.source.answer(ticket)) last_ = *place;
    return last_;
}

void PointerAhead::askNext() {
    Questions& q = *questions_;
    if (q.queued) return;
    q.queued = x11::Batch::askLast([weak = std::weak_ptr<Questions>(questions_)] {
        const std::shared_ptr<Questions> left = weak.lock();
        if (!left) return;
        left->queued = false;
        left->pending = left->source.ask();
    });
    // No batch took the question, so it is sent right away.
    if (!q.queued) q.pending = q.source.ask();
}

}  // namespace desktop
