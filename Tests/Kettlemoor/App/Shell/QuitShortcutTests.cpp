/*
 * Checks that Ctrl+Q, and none of its near misses, calls the quit handler once for a press,
 * whichever widget the key reaches. The first test asks isQuit about events it builds itself,
 * while the second sends events through Qt so that the installed handler gets to see them. That
 * handler and its counter live as long as the process, so counts are compared with the value at
 * the start of the test and not with zero.
 */
#include "Kettlemoor/App/Shell/QuitShortcut.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

QKeyEvent press(Qt::Key key, Qt::KeyboardModifiers held, bool repeat = false) {
    return QKeyEvent(QEvent::KeyPress, key, held, QString(), repeat);
}

// Installed once for the whole test program, as the program does at launch.
int& quits() {
    static int count = 0;
    // A local static is initialised on the first call alone, so reading the counter again does not
    // install a second handler.
    static const bool installed = [] {
        QuitShortcut::install([] { ++count; });
        return true;
    }();
    (void)installed;
    return count;
}

}  // namespace

TEST(QuitShortcut, OnlyCtrlQIsTheQuitKeys) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers held;
        bool quits;
    };
    // Apart from the keypad bit, Ctrl has to be the only modifier; testing just for the Ctrl bit
    // would let Ctrl+Shift+Q quit.
    const Case cases[] = {
        {"Ctrl+Q", Qt::Key_Q, Qt::ControlModifier, true},
        {"Ctrl+Q on the keypad's modifier", Qt::Key_Q, Qt::ControlModifier | Qt::KeypadModifier, true},
        {"Q alone", Qt::Key_Q, Qt::NoModifier, false},
        {"Ctrl+Shift+Q", Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, false},
        {"Ctrl+Alt+Q", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, false},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, false},
    };
    for (const auto& c : cases) EXPECT_EQ(QuitShortcut::isQuit(press(c.key, c.held)), c.quits) << c.name;
}

// The keys reach whichever window has them: a window, a dialog over it, a field with the focus.
TEST(QuitShortcut, CtrlQQuitsFromEveryWindowOnceAPress) {
    // Qt needs its application object before the first widget is made.
    qtTestApp();
    const int before = quits();
    QWidget window;
    QDialog dialog(&window);
    QLineEdit field(&dialog);
    window.show();
    dialog.show();
    QWidget* const targets[] = {&window, &dialog, &field};
    int expected = before;
    for (QWidget* target : targets) {
        auto quit = press(Qt::Key_Q, Qt::ControlModifier);
        QCoreApplication::sendEvent(target, &quit);
        EXPECT_EQ(quits(), ++expected) << target->metaObject()->className();
        // An accepted key is not passed on from the field to its parent dialog, where the same
        // press could count again.
        EXPECT_TRUE(quit.isAccepted());
    }
    auto held = press(Qt::Key_Q, Qt::ControlModifier, true);
    QCoreApplication::sendEvent(&field, &held);
    EXPECT_EQ(quits(), expected) << "a held key quits once";
    auto letter = press(Qt::Key_Q, Qt::NoModifier);
    QCoreApplication::sendEvent(&field, &letter);
    EXPECT_EQ(quits(), expected) << "a plain Q is typed";
}
