/*
 * Covers the question asked before a restart, the request itself and the note shown when it fails.
 * requestRestart tries the ways it is given in order and stops at the first that does not answer
 * with an error; if all refuse, it returns the last one's words. The answers are D-Bus messages
 * built here, so nothing is sent and no machine restarts.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QAbstractButton>
#include <QDBusMessage>
#include <QMessageBox>
#include <QPushButton>

#include "Kettlemoor/App/Shell/RestartPrompt.hpp"
#include "Support/QtTestApp.hpp"

TEST(RestartPrompt, AsksWithRestartAsTheFirstAndDefaultButton) {
    qtTestApp();
    const auto box = kettlemoor::makeRestartPrompt();
    EXPECT_EQ(box->text(), QString("맥을 재시동할까요?"));
    EXPECT_TRUE(box->informativeText().startsWith("켜진 앱에 저장 안 한 문서가 있으면"));

    const auto buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 2);
    QAbstractButton* restart = nullptr;
    QAbstractButton* cancel = nullptr;
    // The conditional chooses which pointer to set, so the order of the buttons does not matter.
    // Two buttons of the same role would leave one pointer null and stop at the assertion below.
    for (auto* b : buttons) (box->buttonRole(b) == QMessageBox::AcceptRole ? restart : cancel) = b;
    ASSERT_TRUE(restart && cancel);
    EXPECT_EQ(restart->text(), QString("재시동"));
    EXPECT_EQ(cancel->text(), QString("취소"));
    EXPECT_EQ(box->defaultButton(), restart);
}

TEST(RestartPrompt, SaysWhyWhenNeitherTheSessionNorLogindTakesTheRestart) {
    qtTestApp();
    const auto refused = [](const char* why) {
        return [why] { return QDBusMessage::createError("org.freedesktop.DBus.Error.AccessDenied", why); };
    };
    const auto taken = [] { return QDBusMessage::createMethodCall("a.b", "/a", "a.b", "Reboot").createReply(); };
    int logindAsked = 0;
    const auto counted = [&](std::function<QDBusMessage()> answer) {
        // The answer is copied because the parameter is gone by the time this runs; the counter is
        // shared by reference so the test can read it.
        return [&logindAsked, answer] {
            ++logindAsked;
            return answer();
        };
    };

    EXPECT_EQ(kettlemoor::requestRestart({taken, counted(refused("x"))}), std::nullopt);
    EXPECT_EQ(logindAsked, 0) << "the session took it";
    EXPECT_EQ(kettlemoor::requestRestart({refused("no session manager"), counted(taken)}), std::nullopt);
    EXPECT_EQ(kettlemoor::requestRestart({refused("no session manager"), refused("Access denied")}), "Access denied");

    const auto note = kettlemoor::makeRestartFailure("Access denied");
    EXPECT_EQ(note->text(), QString("재시동하지 못했어요"));
    EXPECT_EQ(note->informativeText(), QString("Access denied"));
}
