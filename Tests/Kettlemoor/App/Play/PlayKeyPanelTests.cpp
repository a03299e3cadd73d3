#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>

#include "Kettlemoor/App/Play/PlayKeyPanel.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

// The panel over hooks that write down what play mode is handed, in order.
struct KeyPanelRig {
    std::vector<std::string> handed;
    PlayKeyPanel panel{{
        [this](int key, bool repeat) {
            handed.push_back("press " + std::to_string(key) + (repeat ? " repeat" : ""));
            return true;
        },
        [this](int key) { handed.push_back("release " + std::to_string(key)); },
        nullptr,
    }};

    // A key event as the toolkit hands it over, with the X server's time of it in milliseconds.
    void send(QEvent::Type type, int key, unsigned long time, bool repeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(&panel, &event);
    }
    // Runs the event loop until the hooks were handed `count` events in all (a second at most).
    void settle(std::size_t count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
        while (handed.size() < count && std::chrono::steady_clock::now() < until) {
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

const std::string rightKey = std::to_string(Qt::Key_Right);

// A held arrow repeats as a release and a press at one server time; when the toolkit has not
// marked them as a repeat, play mode still sees one press held, then the release at the end.
TEST(PlayKeyPanel, AHeldKeysUnmarkedRepeatsReadAsRepeatsNotAsNewPresses) {
    qtTestApp();
    KeyPanelRig p;
    p.send(QEvent::KeyPress, Qt::Key_Right, 1000);
    for (const unsigned long time : {1660ul, 1700ul, 1740ul}) {
        p.send(QEvent::KeyRelease, Qt::Key_Right, time);
        p.send(QEvent::KeyPress, Qt::Key_Right, time);
    }
    p.send(QEvent::KeyRelease, Qt::Key_Right, 1900);
    p.settle(5);
    EXPECT_EQ(p.handed, (std::vector<std::string>{"press " + rightKey, "press " + rightKey + " repeat",
                                                   "press " + rightKey + " repeat", "press " + rightKey + " repeat",
                                                   "release " + rightKey}));
}

// Two presses by hand have a release between them at a time of its own: play mode is handed
// the release before the second press, which stays a press of its own (a quick pair).
TEST(PlayKeyPanel, ATapAfterAReleaseIsANewPressAfterThatRelease) {
    qtTestApp();
    KeyPanelRig p;
    p.send(QEvent::KeyPress, Qt::Key_Right, 1000);
    p.send(QEvent::KeyRelease, Qt::Key_Right, 1080);
    p.send(QEvent::KeyPress, Qt::Key_Right, 1150);
    EXPECT_EQ(p.handed, (std::vector<std::string>{"press " + rightKey, "release " + rightKey, "press " + rightKey}));
    // A release with nothing after it comes by itself, a moment later; one the toolkit marked as
    // a repeat never comes.
    p.send(QEvent::KeyRelease, Qt::Key_Right, 1300, true);
    p.send(QEvent::KeyRelease, Qt::Key_Right, 1400);
    p.settle(4);
    EXPECT_EQ(p.handed.size(), 4u);
    EXPECT_EQ(p.handed.back(), "release " + rightKey);
}

}  // namespace
}  // namespace kettlemoor
