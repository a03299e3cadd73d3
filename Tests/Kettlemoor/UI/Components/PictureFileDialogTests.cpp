/*
 * Checks the name filter of the picture dialog and the folder it starts in. For the folder, each
 * case builds a temporary home and points HOME and XDG_CONFIG_HOME into it, so the result follows
 * from the case and not from the account that runs the test. The folder is read both from
 * startFolder() and from a dialog passed through prepare().
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QRegularExpression>
#include <QStringList>

#include <filesystem>
#include <fstream>

#include "Kettlemoor/UI/Components/PictureFileDialog.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/ScopedVariable.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// The patterns between the parentheses of a filter "label (*.a *.b)".
QStringList filterPatterns(const QString& filter) {
    // The label ends at the first "(" and the capture runs to the closing ")" at the end, so
    // "Pictures (*.png *.jpg)" gives "*.png" and "*.jpg". Text of another shape gives an empty
    // list.
    const auto match = QRegularExpression(R"(^[^(]*\((.*)\)$)").match(filter);
    return match.hasMatch() ? match.captured(1).split(' ', Qt::SkipEmptyParts) : QStringList{};
}

TEST(PictureFileDialog, OneFilterTakesJPEGAndPNGAndNamesEachPatternOnce) {
    qtTestApp();
    const QString filter = PictureFileDialog::filter("Pictures");
    EXPECT_TRUE(filter.startsWith("Pictures (")) << filter.toStdString();
    const QStringList listed = filterPatterns(filter);
    for (const char* needed : {"*.png", "*.jpg", "*.jpeg"}) EXPECT_TRUE(listed.contains(needed)) << needed;
    // Keeps the entries that begin with "*."; equal sizes show that no entry has another form.
    EXPECT_EQ(QStringList(listed).filter(QRegularExpression("^\\*\\.")).size(), listed.size()) << filter.toStdString();
    // removeDuplicates() changes the list in place, so it works on a copy and `listed` keeps the
    // size to compare with.
    QStringList once = listed;
    once.removeDuplicates();
    EXPECT_EQ(once.size(), listed.size()) << filter.toStdString();
}

TEST(PictureFileDialog, StartsInTheDesktopsPicturesFolderOrAtHome) {
    qtTestApp();
    struct Case {
        const char* name;
        const char* userDirs;  // the line of user-dirs.dirs, or none
        const char* made;      // the folder that exists under home, or none
        const char* start;     // under home
    };
    const Case cases[] = {
        {"a named folder", R"(XDG_PICTURES_DIR="$HOME/Bilder")", "Bilder", "Bilder"},
        {"a named folder that is gone", R"(XDG_PICTURES_DIR="$HOME/Bilder")", nullptr, ""},
        {"the usual folder", nullptr, "Pictures", "Pictures"},
        {"no folder at all", nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        // Declared before the two variable guards and so destroyed after them.
        testsupport::TempFolder home;
        const testsupport::ScopedVariable homeVariable("HOME", home.path().c_str());
        const testsupport::ScopedVariable config("XDG_CONFIG_HOME", (home.path() / "config").c_str());
        fs::create_directories(home.path() / "config");
        if (c.userDirs) std::ofstream(home.path() / "config" / "user-dirs.dirs") << c.userDirs << "\n";
        if (c.made) fs::create_directories(home.path() / c.made);
        // An empty `start` stands for home itself, but joining it leaves a trailing slash, which
        // cleanPath() removes so that the comparisons hold.
        const QString expected = QDir::cleanPath(QString::fromStdString((home.path() / c.start).string()));

        EXPECT_EQ(QDir::cleanPath(PictureFileDialog::startFolder()), expected) << c.name;
        QFileDialog dialog;
        PictureFileDialog::prepare(dialog);
        EXPECT_EQ(QDir::cleanPath(dialog.directory().absolutePath()), expected) << c.name;
        EXPECT_EQ(dialog.nameFilters().size(), 1) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
