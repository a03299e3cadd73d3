/*
 * Drives real message boxes through the keyboard and mouse paths a user has, and checks which
 * answer comes back. An alert blocks its caller, so each case schedules its key press or click
 * first, then opens the alert and reads the result. The last case covers the test run's automatic
 * yes, which depends on both a global flag and the settings store in use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "Kettlemoor/App/SocialMenu/SocialAlerts.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

// Looks for a visible box, since a closed one may still be among the top-level widgets. Gives null
// when none is up.
QMessageBox* openBox() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) return box;
    }
    return nullptr;
}

// Runs the action on the alert once it is up, as the user would.
void whenShown(std::function<void(QMessageBox&)> act) {
    // Must be called before the alert opens: the timer fires from the event loop that the alert
    // runs while it waits. If no box is up after 20 ms the action is dropped, and the alert ends
    // by its own time limit.
    QTimer::singleShot(20, [act = std::move(act)] {
        if (QMessageBox* box = openBox()) act(*box);
    });
}

// Sends the key to the widget with the focus, as the keyboard would, and to the box itself when
// nothing in it has the focus.
void press(QMessageBox& box, int key) {
    QWidget* target = box.focusWidget() ? box.focusWidget() : &box;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
}

void click(QMessageBox& box, const QString& title) {
    for (QAbstractButton* button : box.buttons()) {
        if (button->text() == title) button->click();
    }
}

}  // namespace

TEST(SocialAlerts, ReturnChoosesOnlyTheSafeButtonAndEscapeNoneUntilTheTimeLimit) {
    qtTestApp();
    const std::vector<std::string> buttons{"예", "아니요", "나중에"};
    whenShown([](QMessageBox& box) { press(box, Qt::Key_Return); });
    // Answers are 1000 plus the button's index, so the safe button at index 1 gives 1001.
    EXPECT_EQ(SocialAlerts::ask("제목", "본문", buttons, 5, 1), 1001);

    whenShown([](QMessageBox& box) { press(box, Qt::Key_Return); });
    EXPECT_EQ(SocialAlerts::ask("제목", "본문", buttons, 5, std::nullopt), 1000) << "no safe button: the first";

    whenShown([](QMessageBox& box) { press(box, Qt::Key_Escape); });
    // The safe button is index 0 here and would give 1000; 1002 therefore shows that the answer
    // came from the time limit. The limit is short because the case has to wait it out.
    EXPECT_EQ(SocialAlerts::ask("제목", "본문", buttons, 0.3, 0), 1002)
        << "Escape does nothing; the time limit answers the last button";

    whenShown([](QMessageBox& box) { click(box, "나중에"); });
    EXPECT_EQ(SocialAlerts::ask("제목", "본문", buttons, 5, 0), 1002);
}

TEST(SocialAlerts, ThePairingQuestionIsDeclinedByReturnAndAcceptedOnlyByItsFirstButton) {
    qtTestApp();
    QString title, text;
    whenShown([&](QMessageBox& box) {
        title = box.text();
        text = box.informativeText();
        press(box, Qt::Key_Return);
    });
    // Nothing but the first button may accept, so Return has to land on the refusal.
    EXPECT_FALSE(SocialAlerts::confirmPair("나래", "123 456"));
    EXPECT_EQ(title.toStdString(), "나래와 친구가 될까요?");
    EXPECT_EQ(text.toStdString(),
              "확인 숫자 123 456\n친구 컴퓨터에도 같은 숫자가 보일 때만 친구 하기를 눌러 주세요. 다르면 다른 컴퓨터가 끼어든 거예요.");

    whenShown([](QMessageBox& box) { click(box, "친구 하기"); });
    EXPECT_TRUE(SocialAlerts::confirmPair("나래", "123 456"));
}

TEST(SocialAlerts, TheTitleTakesTheParticleThatFitsTheName) {
    EXPECT_EQ(SocialAlerts::pairTitle("나래"), "나래와 친구가 될까요?");
    EXPECT_EQ(SocialAlerts::pairTitle("가온"), "가온과 친구가 될까요?");
}


TEST(SocialAlerts, TheTestRunAnswersThePairingQuestionOnlyInASuiteOfItsOwn) {
    qtTestApp();
    // A global flag, cleared at the end so that later cases get real questions again.
    SocialQA::active = true;
    const auto before = AppDefaults::store();
    // With the owner's store in place the flag alone must not answer, so a box opens and Return
    // declines it.
    AppDefaults::setStore(AppDefaults::owner());
    whenShown([](QMessageBox& box) { press(box, Qt::Key_Return); });
    EXPECT_FALSE(SocialAlerts::confirmPair("나래", "123 456")) << "in the user's own settings the user is asked";

    // In a suite of its own the check is printed and the answer is yes, with no box.
    AppDefaults::setStore(std::make_shared<platform::MemorySettingsStore>());
    testing::internal::CaptureStderr();
    const bool answer = SocialAlerts::confirmPair("나래", "123 456");
    const std::string printed = testing::internal::GetCapturedStderr();
    // Put back before the checks, so the store is restored whatever they find.
    AppDefaults::setStore(before);
    EXPECT_TRUE(answer);
    EXPECT_EQ(printed, "QA check 123 456\n");
    EXPECT_EQ(openBox(), nullptr);
    SocialQA::active = false;
}
