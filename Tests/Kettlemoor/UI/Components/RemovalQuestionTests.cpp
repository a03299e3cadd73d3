/*
 * Opens the removal question, finds its message box among the application's top-level widgets and
 * answers it by a button or by rejecting it. askRemoval() returns while the box is still open and
 * the answer comes through the callback, so the tests process events before they read it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <optional>

#include "Kettlemoor/UI/Components/RemovalQuestion.hpp"
#include "Support/QtTestApp.hpp"

namespace kettlemoor {
namespace {

QMessageBox* shownQuestion() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Hidden boxes are passed over, so one that has been closed but not yet deleted is not
        // taken for the open question.
        if (auto* found = qobject_cast<QMessageBox*>(w); found && found->isVisible()) return found;
    }
    return nullptr;
}

TEST(RemovalQuestion, RemovesOnlyThroughItsRemoveButton) {
    qtTestApp();
    struct Case {
        const char* button;  // none: Escape
        bool removes;
    };
    const Case cases[] = {{"삭제", true}, {"취소", false}, {nullptr, false}};
    for (const auto& c : cases) {
        // Empty until the callback runs, so a missing answer fails the comparison below instead of
        // passing as a no.
        std::optional<bool> answer;
        askRemoval("<b>친구</b>를 삭제할까요?", "다시 친구가 되려면 코드를 새로 넣어야 해요.", "삭제",
                   [&](bool remove) { answer = remove; });
        QMessageBox* box = shownQuestion();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), "<b>친구</b>를 삭제할까요?");
        EXPECT_EQ(box->textFormat(), Qt::PlainText) << "a name in the title is never markup";
        EXPECT_EQ(box->windowTitle().toStdString(), "브램블윅") << "titled with the program's name";
        EXPECT_EQ(box->informativeText().toStdString(), "다시 친구가 되려면 코드를 새로 넣어야 해요.");
        if (c.button) {
            for (QAbstractButton* b : box->buttons()) {
                if (b->text().toStdString() == c.button) b->click();
            }
        } else {
            // Closes the box without any button having been clicked, which must count as a no.
            box->reject();
        }
        QApplication::processEvents();
        EXPECT_EQ(answer, c.removes) << (c.button ? c.button : "Escape");
    }
}

TEST(RemovalQuestion, AskedAgainWhileOneIsOpenAnswersNoAndKeepsTheFirst) {
    qtTestApp();
    std::optional<bool> first, second;
    askRemoval("계정을 뺄까요?", "", "빼기", [&](bool remove) { first = remove; });
    askRemoval("계정을 뺄까요?", "", "빼기", [&](bool remove) { second = remove; });
    // The second call has to answer before any events are processed, while the first question
    // stays unanswered and its button still works afterwards.
    EXPECT_EQ(second, false);
    EXPECT_EQ(first, std::nullopt);
    QMessageBox* box = shownQuestion();
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) {
        if (b->text().toStdString() == "빼기") b->click();
    }
    QApplication::processEvents();
    EXPECT_EQ(first, true);
}

}  // namespace
}  // namespace kettlemoor
