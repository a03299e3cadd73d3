// The notes and questions the program shows in windows of their own, for a user who reads
// English. These cases run in the English process (see Tests/CMakeLists.txt).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include "Kettlemoor/App/Shell/RestartPrompt.hpp"
#include "Kettlemoor/App/SocialMenu/SocialAlerts.hpp"
#include "Kettlemoor/App/StatusMenu/RestNotice.hpp"
#include "Kettlemoor/Social/Photo/PhotoInput.hpp"
#include "Kettlemoor/Texts/SourceTexts.hpp"
#include "Kettlemoor/UI/Components/NotYet.hpp"
#include "Kettlemoor/UI/Components/RemovalQuestion.hpp"
#include "Kettlemoor/UI/Dashboard/MoreMenu.hpp"
#include "Kettlemoor/Services/Pictures/DroppedFile.hpp"
#include "Support/QtTestApp.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using Texts = std::vector<std::string>;

// Gives the title, the text and the informative text in that order, then one entry for each
// button. A part that is not set stays in the list as an empty string.
Texts shown(const QMessageBox& box) {
    Texts texts{box.windowTitle().toStdString(), box.text().toStdString(), box.informativeText().toStdString()};
    for (const QAbstractButton* button : box.buttons()) texts.push_back(button->text().toStdString());
    return texts;
}

// What the note that `show` puts on screen says; it is closed after reading.
Texts note(const std::function<void()>& show) {
    // The call has to return with its box still on screen, since the search for the box starts
    // only afterwards; a box that waited here for an answer would hold up the test.
    show();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        // Other top-level widgets and hidden boxes can exist in the same process, so only a
        // visible message box counts.
        if (!box || !box->isVisible()) continue;
        Texts texts = shown(*box);
        // The texts are copied out before this, as a box may be set to delete itself on closing.
        // Closing it also keeps the next case from reading this one's box.
        box->reject();
        return texts;
    }
    return {"no note was shown"};
}

TEST(AlertsEnglish, NoAlertOrNoteSaysAWordOfKorean) {
    // The language belongs to the whole process, so under another one the case is skipped rather
    // than failed.
    if (tessel::Localizer::shared().language() != tessel::Language::english)
        GTEST_SKIP() << "runs with LANGUAGE=en";
    // Qt needs its application object before the first widget is made.
    qtTestApp();
    struct Case {
        const char* name;
        // A function rather than ready texts, so that a box is built only when the loop reaches
        // its case.
        std::function<Texts()> texts;
    };
    // Texts are reached in three ways: boxes that a make function returns are read without being
    // shown, notes that put themselves on screen go through note(), and functions that return
    // plain strings are called directly.
    const Case cases[] = {
        {"the restart question", [] { return shown(*makeRestartPrompt()); }},
        {"a refused restart", [] { return shown(*makeRestartFailure("Access denied")); }},
        {"about", [] { return shown(*MoreMenu::makeAbout()); }},
        {"a feature not built yet", [] { return note([] { tellNotYet("Calendar"); }); }},
        {"the pet gone to rest without a tray", [] { return note([] { RestNotice::afterRest(); }); }},
        {"a removal question",
         [] { return note([] { askRemoval("Remove Marlo?", "The pictures go too.", "Remove", [](bool) {}); }); }},
        {"the pairing question", [] { return Texts{SocialAlerts::pairTitle("Bram"), SocialAlerts::pairText("4821")}; }},
        {"a refused picture drop",
         [] {
             // The reasons for all the listed refusals are gathered into one case; a failure
             // prints the text at fault, which tells them apart.
             Texts texts;
             using R = DroppedFile::Refusal;
             for (const R refusal : {R::noFile, R::webAddress, R::link, R::folder, R::special})
                 texts.push_back(DroppedFile::why(refusal));
             return texts;
         }},
        {"a refused photo",
         [] {
             Texts texts;
             for (const PhotoFailure failure : {PhotoFailure::tooBig, PhotoFailure::notImage, PhotoFailure::wontFit})
                 texts.push_back(PhotoInput::why(failure));
             return texts;
         }},
    };
    for (const Case& c : cases) {
        const Texts said = c.texts();
        // With an empty list the loop below would have nothing to check and would pass.
        EXPECT_FALSE(said.empty()) << c.name;
        for (const std::string& text : said) EXPECT_FALSE(texts::isKorean(text)) << c.name << ": " << text;
    }
}

}  // namespace
}  // namespace kettlemoor
