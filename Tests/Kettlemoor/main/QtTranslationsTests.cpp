/*
 * Checks that Qt's stock button text follows the chosen language only while the object from
 * installQtTranslations lives, with English needing no translator at all.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "Kettlemoor/main/QtTranslations.hpp"
#include "Support/QtTestApp.hpp"

using namespace kettlemoor;

namespace {

// Qt's own button text, as its dialogs show it.
QString cancelButton() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

TEST(QtTranslations, QtsOwnTextsFollowTheProgramsLanguageWhileTheTranslatorLives) {
    qtTestApp();
    struct Case {
        tessel::Language language;
        bool translator;
        const char* cancel;
    };
    for (const Case& c : {Case{tessel::Language::korean, true, "취소"}, Case{tessel::Language::english, false, "Cancel"}}) {
        SCOPED_TRACE(c.cancel);
        {
            const auto translator = installQtTranslations(c.language);
            EXPECT_EQ(translator != nullptr, c.translator);
            EXPECT_EQ(cancelButton().toStdString(), c.cancel);
        }
        // The inner block has ended, so the translator is destroyed and the lookup falls back to
        // its source text, even after Korean.
        EXPECT_EQ(cancelButton().toStdString(), "Cancel");
    }
}

}  // namespace
