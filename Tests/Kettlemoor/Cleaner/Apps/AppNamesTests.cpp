/*
 * Checks that the many names one Linux application goes by lead to a single id, and that this id
 * works in the rules that use it. AppNames::tableId() does the translation; its result is then fed
 * to DriftRuleBook, which decides whether a window counts as focus and whether an application is a
 * browser. A changed id can therefore break the rules even when the name table itself looks
 * consistent.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Cleaner/Apps/AppNames.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"

namespace kettlemoor {
namespace {

TEST(AppNames, EveryNameOfAnApplicationGivesItsOneTableId) {
    struct Case {
        const char* name;  // a desktop entry id, Flatpak id or WM_CLASS
        const char* id;
    };
    // Ids on the right are compared exactly, including their case: "alacritty" must become
    // "Alacritty". Ids that are already in the table's form must map to themselves, so translating
    // twice does no harm, as with "org.mozilla.firefox". A name the table lacks comes back as it
    // was.
    const Case cases[] = {
        {"Kettlemoor", "kettlemoor"},  // this program's windows
        {"kettlemoor", "kettlemoor"},  // its desktop entry
        {"firefox-esr", "org.mozilla.firefox"},
        {"Firefox-esr", "org.mozilla.firefox"},
        {"org.mozilla.firefox", "org.mozilla.firefox"},
        {"Chromium", "org.chromium.Chromium"},
        {"chromium-browser", "org.chromium.Chromium"},
        {"Google-chrome", "com.google.Chrome"},
        {"Code", "com.microsoft.VSCode"},
        {"com.visualstudio.code", "com.microsoft.VSCode"},
        {"VSCodium", "com.vscodium.codium"},
        {"Gnome-terminal", "org.gnome.Terminal"},
        {"org.gnome.Terminal", "org.gnome.Terminal"},
        {"konsole", "org.kde.konsole"},
        {"alacritty", "Alacritty"},
        {"jetbrains-idea-ce", "com.jetbrains.intellij"},
        {"jetbrains-pycharm-ce", "com.jetbrains.PyCharm-Community"},
        {"libreoffice-calc", "org.libreoffice.LibreOffice"},
        {"Gnome-text-editor", "org.gnome.TextEditor"},
        {"steam", "com.valvesoftware.steam"},
        {"Zoom", "us.zoom.xos"},
        {"teams-for-linux", "com.microsoft.teams"},
        {"com.github.IsmaelMartinez.teams_for_linux", "com.microsoft.teams"},
        {"obs", "com.obsproject.obs-studio"},
        {"Gnome-control-center", "org.gnome.Settings"},
        {"org.example.Unknown", "org.example.Unknown"},  // unknown: unchanged, case kept
    };
    for (const auto& c : cases) EXPECT_EQ(AppNames::tableId(c.name), c.id) << c.name;
}

TEST(AppNames, ThisDesktopsTerminalsEditorsAndOfficeProgramsCountAsFocus) {
    for (const char* name : {"Gnome-terminal", "org.gnome.Console", "konsole", "kitty", "Alacritty", "Tilix",
                             "Xfce4-terminal", "XTerm", "Code", "codium", "jetbrains-idea", "jetbrains-pycharm",
                             "jetbrains-clion", "libreoffice-writer", "org.libreoffice.LibreOffice",
                             "org.gnome.TextEditor", "gedit", "kate", "Emacs", "Gimp", "inkscape", "sublime_text",
                             "obsidian"}) {
        // The sample carries both the translated id and the raw name. The other arguments of
        // rule() are empty or false, so the label has to come from the sample.
        const DriftSample look{0, AppNames::tableId(name), name, std::nullopt, std::nullopt};
        EXPECT_EQ(DriftRuleBook::rule(look, {}, "", {}, false), DriftLabel::focus) << name;
    }
    // The counterpart to the loop: an unknown application gets no label, which shows that focus is
    // not simply the default answer.
    const DriftSample other{0, AppNames::tableId("org.example.Unknown"), "Unknown", std::nullopt, std::nullopt};
    EXPECT_EQ(DriftRuleBook::rule(other, {}, "", {}, false), std::nullopt);
}

TEST(AppNames, ThisDesktopsBrowsersAreTheGuardsBrowsers) {
    for (const char* name : {"firefox", "firefox-esr", "Firefox", "org.mozilla.firefox", "chromium", "chromium-browser",
                             "Chromium", "org.chromium.Chromium", "google-chrome", "brave-browser", "Microsoft-edge",
                             "vivaldi-stable", "naver-whale"}) {
        EXPECT_TRUE(DriftRuleBook::browser(AppNames::tableId(name))) << name;
    }
    // Steam has a table id as well, so being known to the table is not enough to count as a
    // browser.
    EXPECT_FALSE(DriftRuleBook::browser(AppNames::tableId("steam")));
}

}  // namespace
}  // namespace kettlemoor
