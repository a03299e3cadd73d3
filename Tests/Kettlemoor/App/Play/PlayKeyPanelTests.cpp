#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QKeyEvent>

#include "Kettlemoor/App/Play/PlayKeyPanel.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

// The panel over hooks that write down what play mode is handed, in order, on virtual time.
struct KeyPanelRig {
    std::vector<std::string> handed;
    platform::ManualQueue queue;
    PlayKeyPanel panel{{
                           [this](int key, bool repeat) {
                               handed.push_back("press " + std::to_string(key) + (repeat ? " repeat" : ""));
                               return true;
                           },
                           [this](int key) { handed.push_back("release " + std::to_string(key)); },
                           nullptr,
                       },
                       queue};

    // A key event as the toolkit hands it over, with the X server's time of it in milliseconds.
    void send(QEvent::Type type, int key, unsigned long time, bool repeat = false) {
        QKeyEvent event(type, key, Qt::NoModifier, QString(), repeat);
        event.setTimestamp(time);
        QCoreApplication::sendEvent(&panel, &event);
    }
    void wait(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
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
    EXPECT_EQ(p.handed.size(), 4u) << "the release waits a moment for a press at its time";
    p.wait(0.1);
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
    p.wait(0.1);
    EXPECT_EQ(p.handed.size(), 4u);
    EXPECT_EQ(p.handed.back(), "release " + rightKey);
}

}  // namespace
}  // namespace kettlemoor
