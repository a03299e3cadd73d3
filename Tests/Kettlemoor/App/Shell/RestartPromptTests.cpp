#include <gtest/gtest.h>

#include <QAbstractButton>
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
    for (auto* b : buttons) (box->buttonRole(b) == QMessageBox::AcceptRole ? restart : cancel) = b;
    ASSERT_TRUE(restart && cancel);
    EXPECT_EQ(restart->text(), QString("재시동"));
    EXPECT_EQ(cancel->text(), QString("취소"));
    EXPECT_EQ(box->defaultButton(), restart);
}
