#include "Desktop/PointerAhead.hpp"

#include <cstdlib>

#include "Desktop/Pointer.hpp"
#include "Desktop/Screens.hpp"
#include "Desktop/X11.hpp"

namespace desktop {
namespace {

PointerAhead::Source serverSource() {
    xcb_connection_t* c = x11::connection();
    if (!c) return {};
    return {.ask =
                [c, root = x11::root()] {
                    // Not flushed: the question leaves with the reader's next request this frame,
                    // or at the latest when its answer is awaited, which sends it.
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

PointerAhead::PointerAhead(double fresh, Source source) : fresh_(fresh), source_(std::move(source)) {}

PointerAhead::~PointerAhead() {
    if (pending_) source_.forget(*pending_);
}

Point PointerAhead::location(double now) {
    if (!source_.ask) return Pointer::location();
    if (pending_ && now - askedAt_ > fresh_) {
        source_.forget(*pending_);
        pending_.reset();
    }
    const unsigned ticket = pending_ ? *pending_ : source_.ask();
    pending_ = source_.ask();
    askedAt_ = now;
    if (const auto place = source_.answer(ticket)) last_ = *place;
    return last_;
}

}  // namespace desktop
