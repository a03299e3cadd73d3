/*
 * Opens a real break panel through its center and sends key events to the window, to see which of
 * them close it. The center reaches the panel through the show and hide callbacks, and Esc has to
 * travel the other way, from the window to the center's stage.
 */
#include "Kettlemoor/UI/Breath/BreathPanel.hpp"

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QSet>
#include <QWidget>

#include "Kettlemoor/App/Breath/BreathCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/LastingQueue.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

// Collects the visible top-level windows. Comparing the set before and after opening singles out
// the panel's window, even if other tests left windows on screen.
QSet<QWidget*> shownWindows() {
    QSet<QWidget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) shown.insert(window);
    }
    return shown;
}

TEST(BreathPanel, EscClosesTheBreakTheUserOpenedAndOnlyWhenPressed) {
    qtTestApp();
    installLastingQueue();  // the panel's shared parts (the motion setting) reach for the program's queue
    const auto before = AppDefaults::store();
    AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
    platform::MemorySettingsStore store;
    platform::ManualQueue queue;
    // Declared before the center, whose callbacks hold a reference to it, so the panel is
    // destroyed after the center.
    BreathPanel panel(queue);
    BreathCenter::Environment env;
    env.showPanel = [&panel](BreathCenter& center) { panel.show(center); };
    env.hidePanel = [&panel] { panel.hide(); };
    BreathCenter center(store, queue, std::move(env));

    const QSet<QWidget*> earlier = shownWindows();
    center.open();
    QSet<QWidget*> opened = shownWindows() - earlier;
    ASSERT_EQ(opened.size(), 1);
    QWidget* window = *opened.begin();
    EXPECT_FALSE(window->windowFlags() & Qt::WindowDoesNotAcceptFocus) << "the panel can take the keyboard";

    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    // sendEvent delivers the key directly and returns once it is handled, so the stage can be
    // checked on the next line without running an event loop.
    QApplication::sendEvent(window, &space);
    EXPECT_EQ(center.stage().kind, BreathStage::Kind::ready) << "another key leaves it open";

    center.start();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window, &escape);
    EXPECT_EQ(center.stage().kind, BreathStage::Kind::idle) << "Esc ends a running break";
    EXPECT_FALSE(window->isVisible());
    AppDefaults::setStore(before);
}

}  // namespace
}  // namespace kettlemoor
