/*
 * Wraps the X requests of the desktop layer over Qt's connection and gathers their writes. The
 * helpers start from connection(), and without X11 they return none, do nothing or give back the
 * window they were handed. Requests wait in xcb's buffer until send() flushes them; while a Batch
 * lives, send() just marks them as unsent. Batches share the counter, flags and lists below
 * without a lock. The last one to end runs the kept work, then the last questions, then flushes.
 */
#include "Desktop/X11.hpp"

#include <cstdlib>
#include <cstring>
#include <utility>

#include <QGuiApplication>

namespace desktop::x11 {
namespace {

int batches = 0;
bool unsent = false;  // requests sent under a batch, not yet flushed
std::vector<std::function<void()>> atBatchEnd;
std::vector<std::function<void()>> lastQuestions;
bool answerNeeded = false;  // something sent under the batch waits for a later answer

// The input focus is asked for because the server must reply to that request; the reply itself is
// dropped by its sequence number.
void askForNothing(xcb_connection_t* c) { xcb_discard_reply(c, xcb_get_input_focus(c).sequence); }

}  // namespace

xcb_connection_t* connection() {
    // Qt's native interface is looked up by name on every call, and a moving character asks for
    // the connection many times a frame.
    static const QGuiApplication* asked = nullptr;
    static xcb_connection_t* found = nullptr;
    // Looked up again when the application object differs, also when it has gone, so the
    // connection is forgotten together with its application.
    if (qGuiApp != asked) {
        asked = qGuiApp;
        auto* x = asked ? asked->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        found = x ? x->connection() : nullptr;
    }
    return found;
}

xcb_window_t root() {
    xcb_connection_t* c = connection();
    if (!c) return XCB_WINDOW_NONE;
    const xcb_setup_t* setup = xcb_get_setup(c);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
    return it.rem ? it.data->root : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_ewmh_connection_t* ewmh() {
    static xcb_ewmh_connection_t hints;
    // The first call decides for good, so it belongs after Qt has connected: a none found earlier
    // stays until exit.
    static const bool ready = [] {
        xcb_connection_t* c = connection();
        if (!c) return false;
        std::memset(&hints, 0, sizeof hints);
        xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(c, &hints);
        return xcb_ewmh_init_atoms_replies(&hints, cookies, nullptr) != 0;
    }();
    return ready ? &hints : nullptr;
}

xcb_atom_t atom(const char* name) {
    xcb_connection_t* c = connection();
    if (!c) return XCB_ATOM_NONE;
    auto cookie = xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply) return XCB_ATOM_NONE;
    const xcb_atom_t result = reply->atom;
    std::free(reply);
    return result;
}

std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    xcb_connection_t* c = connection();
    if (!c || property == XCB_ATOM_NONE) return {};
    auto cookie = xcb_get_property(c, 0, window, property, type, 0, 4096);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (!reply) return {};
    std::vector<std::uint32_t> values;
    // The length below is in bytes, so 12 bytes of 32-bit items make 3 values.
    if (reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

xcb_window_t topLevel(xcb_window_t window) {
    xcb_connection_t* c = connection();
    const xcb_window_t top = root();
    // Climbs from parent to parent, waiting for a reply at each step, until the next one up is the
    // root. If a window vanishes on the way, the window asked about is returned.
    for (xcb_window_t w = window; c;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
        if (!tree) return window;
        const xcb_window_t parent = tree->parent;
        std::free(tree);
        if (parent == top || parent == XCB_WINDOW_NONE) return w;
        w = parent;
    }
    return window;
}

void addEvents(xcb_window_t window, std::uint32_t mask) {
    xcb_connection_t* c = connection();
    if (!c) return;
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    if (!attributes) return;
    const std::uint32_t events = attributes->your_event_mask | mask;
    // Nothing is changed when the mask is held already. The change just waits in the buffer, so
    // callers follow with send().
    const bool more = events != attributes->your_event_mask;
    std::free(attributes);
    if (more) xcb_change_window_attributes(c, window, XCB_CW_EVENT_MASK, &events);
}

void send() {
    if (batches > 0) {
        unsent = true;
        return;
    }
    if (xcb_connection_t* c = connection()) xcb_flush(c);
}

void answerFollows() {
    if (batches > 0) {
        answerNeeded = true;
    } else if (xcb_connection_t* c = connection()) {
        askForNothing(c);
    }
}

bool Batch::atEnd(std::function<void()> work) {
    if (batches == 0) return false;
    atBatchEnd.push_back(std::move(work));
    return true;
}

bool Batch::askLast(std::function<void()> ask) {
    if (batches == 0) return false;
    lastQuestions.push_back(std::move(ask));
    return true;
}

Batch::Batch() { ++batches; }

Batch::~Batch() {
    if (!live_) return;
    // The last batch still holds while its work runs, so what the work sends waits for its write.
    while (batches == 1 && (!atBatchEnd.empty() || !lastQuestions.empty())) {
        // Taken out of the list first, since work may add more work while it runs.
        for (const auto& work : std::exchange(atBatchEnd, {})) work();
        // New work goes before the questions, whose answers must come after all of it.
        if (!atBatchEnd.empty()) continue;
        const auto questions = std::exchange(lastQuestions, {});
        for (const auto& ask : questions) ask();
        // These questions already bring the later answer that answerFollows() wanted, and they
        // need a flush of their own.
        if (!questions.empty()) {
            answerNeeded = false;
            unsent = true;
        }
    }
    if (batches == 1 && std::exchange(answerNeeded, false)) {
        if (xcb_connection_t* c = connection()) {
            askForNothing(c);
            unsent = true;
        }
    }
    // Counted down before send(), which would otherwise mark the requests as unsent again.
    if (--batches > 0 || !unsent) return;
    unsent = false;
    send();
}

}  // namespace desktop::x11
