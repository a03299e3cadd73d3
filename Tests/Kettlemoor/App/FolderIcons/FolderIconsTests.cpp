/*
 * Checks how FolderIcons dresses folders with icons, remembers them in the settings and takes the
 * icons away again. The folders are real ones on disk, while the icons live in a fake workspace
 * that logs each attempt to change them. A change runs in two parts, a worker's part that touches
 * the icons and a main-thread part that publishes the result; the fixture runs both at once or
 * holds them back. The tests compare the returned count, the workspace log, the published list and
 * the stored list, which can differ from one another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "FakeFolderWorkspace.hpp"
#include "Kettlemoor/App/FolderIcons/FolderIcons.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/TempFolder.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

// Folders "A" to "D" in a folder of their own, and FolderIcons over a memory store and icons
// kept in memory.
struct Icons {
    // Members are initialised in the order they are declared, and icons comes last because make()
    // uses the ones above it. If workspace were declared after icons, its nullptr initialiser
    // would wipe out the pointer that make() had just stored.
    testsupport::TempFolder root{"folder-icons"};
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    foldericons::FakeFolderWorkspace* workspace = nullptr;
    bool canDraw = true;
    // While set, the worker's part of a change waits here until the test runs it (a metadata
    // service slow to answer); else it runs at once.
    bool slowService = false;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> held;
    std::vector<FolderIconStyle> drawn;
    std::unique_ptr<FolderIcons> icons = make();

    Icons() {
        for (const char* name : {"A", "B", "C", "D"}) fs::create_directory(root.path() / name);
    }
    // Builds a FolderIcons over the same settings but with a new, empty fake. Icons, refusals and
    // log entries of an earlier fake do not carry over, so a test sets them after calling this.
    // The lambdas capture this, so the fixture must stay where it was constructed.
    std::unique_ptr<FolderIcons> make() {
        auto fake = std::make_unique<foldericons::FakeFolderWorkspace>();
        // Kept before the move, since the FolderIcons takes over ownership and the tests still
        // need to reach the fake.
        workspace = fake.get();
        return std::make_unique<FolderIcons>(
            store, std::move(fake),
            [this](FolderIconStyle style) -> std::optional<QImage> {
                drawn.push_back(style);
                if (!canDraw) return std::nullopt;
                // The pixels are left unset; the fake only looks at whether the picture is null.
                return QImage(8, 8, QImage::Format_ARGB32);
            },
            [this](std::function<void()> work, std::function<void()> then) {
                if (slowService) {
                    held.emplace_back(std::move(work), std::move(then));
                } else {
                    foldericons::inPlace(std::move(work), std::move(then));
                }
            });
    }
    std::string at(const char* name) const { return (root.path() / name).string(); }
    std::vector<std::string> paths(std::initializer_list<const char*> names) const {
        std::vector<std::string> out;
        for (const char* name : names) out.push_back(at(name));
        return out;
    }
    int dress(std::initializer_list<const char*> names, FolderIconStyle style = FolderIconStyle::stand) {
        std::vector<fs::path> folders;
        for (const char* name : names) folders.push_back(root.path() / name);
        return dress(folders, style);
    }
    // Returns the count passed to the completion callback, or -1 if it has not been called by the
    // time dress returns, which keeps "not finished" apart from "none dressed". The callback
    // refers to a local variable, so this is for use while slowService is false; a held change
    // would call it after the variable is gone.
    int dress(const std::vector<fs::path>& folders, FolderIconStyle style) {
        std::optional<int> dressed;
        icons->dress(folders, style, [&dressed](int count) { dressed = count; });
        return dressed.value_or(-1);
    }
    // Runs the oldest held change: its worker's part, then its main-thread part.
    void answerOne() {
        // Needs a held change, as front() on an empty deque is undefined. The pair is moved out
        // and removed first because its second part can start the next waiting change, which adds
        // to held.
        auto [work, then] = std::move(held.front());
        held.pop_front();
        work();
        then();
    }
    // Gives an empty list both for a missing key and for a stored empty array, so tests that care
    // about the difference also ask store->has. Each item is dereferenced as text, so the stored
    // array must hold nothing else.
    std::vector<std::string> stored() const {
        std::vector<std::string> out;
        const auto value = store->value(FolderIcons::settingsKey);
        if (!value || !value->get<platform::SettingsValue::Array>()) return out;
        for (const auto& item : *value->get<platform::SettingsValue::Array>()) out.push_back(*item.get<std::string>());
        return out;
    }
};

}  // namespace

TEST(FolderIcons, DressingSetsEachIconAndStoresTheSortedPaths) {
    Icons t;
    EXPECT_EQ(t.dress({"B", "A"}, FolderIconStyle::peek), 2);
    // One drawing serves both folders of the call.
    EXPECT_EQ(t.drawn, std::vector{FolderIconStyle::peek});
    // Icons are set in the order given, B before A; sorting applies to the published and stored
    // lists.
    EXPECT_EQ(t.workspace->log, (std::vector<std::string>{"set " + t.at("B"), "set " + t.at("A")}));
    EXPECT_EQ(t.icons->dressed(), t.paths({"A", "B"}));
    EXPECT_EQ(t.stored(), t.paths({"A", "B"}));

    // A new instance starts from the stored list.
    t.icons = t.make();
    EXPECT_EQ(t.icons->dressed(), t.paths({"A", "B"}));
}

// The count is of folders asked for, not of icons written: the second A counts as dressed because
// the first has already taken care of it.
TEST(FolderIcons, TheSameFolderTwiceInOneCallIsSetOnceAndCountedTwice) {
    Icons t;
    EXPECT_EQ(t.dress({"A", "A"}), 2);
    EXPECT_EQ(t.workspace->log, std::vector<std::string>{"set " + t.at("A")});
    EXPECT_EQ(t.icons->dressed(), t.paths({"A"}));
}

TEST(FolderIcons, OnlyIconsMadeHereAreReplaced) {
    struct Case {
        const char* name;
        bool dressedBefore;
        std::optional<std::string> iconBefore;
        bool set;
        bool listedAfter;
    };
    // Being on the list is not enough to be replaced. In the last row A was listed, but its icon
    // is now the user's, so it is left alone and A drops off the list. A listed folder with no
    // icon is simply dressed again.
    const Case cases[] = {
        {"a plain folder", false, std::nullopt, true, true},
        {"the user's own icon", false, "file:///home/me/cat.png", false, false},
        {"a theme icon of the user's", false, "folder-music", false, false},
        {"dressed here before", true, "ours:0", true, true},
        {"dressed here, icon since taken away", true, std::nullopt, true, true},
        {"dressed here, then the user chose another", true, "file:///home/me/cat.png", false, false},
    };
    for (const auto& c : cases) {
        Icons t;
        if (c.dressedBefore) {
            // Stored before make(), because a FolderIcons takes its list from the settings when it
            // is constructed.
            t.store->set(FolderIcons::settingsKey, platform::SettingsValue::Array{t.at("A")});
            t.icons = t.make();
        }
        if (c.iconBefore) t.workspace->icons[t.at("A")] = *c.iconBefore;
        EXPECT_EQ(t.dress({"A"}), c.listedAfter ? 1 : 0) << c.name;
        // An empty log rules out a clear as well as a set, so the user's icon was not even briefly
        // removed.
        EXPECT_EQ(!t.workspace->log.empty(), c.set) << c.name;
        EXPECT_EQ(t.icons->dressed().size(), c.listedAfter ? 1u : 0u) << c.name;
        if (!c.set && c.iconBefore) {
            EXPECT_EQ(t.workspace->icons[t.at("A")], *c.iconBefore) << c.name;
        }
    }
}

TEST(FolderIcons, AFolderWhoseIconCannotBeSetIsNotCountedButTheOthersAre) {
    Icons t;
    t.workspace->refuseSet.insert(t.at("B"));
    EXPECT_EQ(t.dress({"A", "B", "C"}), 2);
    EXPECT_EQ(t.icons->dressed(), t.paths({"A", "C"}));

    // A dressed folder keeps counting while its earlier icon is still there.
    t.workspace->refuseSet.insert(t.at("A"));
    EXPECT_EQ(t.dress({"A"}, FolderIconStyle::nap), 1);
    EXPECT_EQ(t.icons->dressed(), t.paths({"A", "C"}));
    // Once that icon is gone, a failed re-dress drops it.
    t.workspace->icons.erase(t.at("A"));
    EXPECT_EQ(t.dress({"A"}), 0);
    EXPECT_EQ(t.icons->dressed(), t.paths({"C"}));
}

// What the press is told: why nothing could be set, or that the file manager will not show it.
TEST(FolderIcons, ADressThatCannotShowSaysWhyUntilTheNextOne) {
    const std::string noService = "no metadata service";
    const std::string blind =
        "폴더 아이콘은 입혔지만 이 데스크톱의 파일 관리자(Thunar)는 그 아이콘을 보여 주지 않아요. GNOME 파일, Nemo, Caja에서 보여요.";
    struct Case {
        const char* what;
        bool refused;
        std::optional<std::string> fileManager;
        std::optional<std::string> note;
    };
    const Case cases[] = {
        {"set, shown", false, std::nullopt, std::nullopt},
        {"set, not shown by the file manager", false, "Thunar", blind},
        {"nothing can be set here", true, "Thunar", noService},
    };
    for (const auto& c : cases) {
        Icons t;
        // The reason is available in every row, so the first two show that it is reported only
        // when the sets fail. The refused row also names a file manager, which shows that the
        // failure wins over the display note.
        t.workspace->noIcons = noService;
        t.workspace->fileManager = c.fileManager;
        if (c.refused) t.workspace->refuseSet = {t.at("A"), t.at("B")};
        int changes = 0;
        const auto watch = t.icons->didChange.connect([&] { ++changes; });
        EXPECT_EQ(t.dress({"A", "B"}), c.refused ? 0 : 2) << c.what;
        EXPECT_EQ(t.icons->note(), c.note) << c.what;
        // The signal fires even in the refused row, where the list stays empty and only the note
        // changes. It fires once for the call, not once per folder.
        EXPECT_EQ(changes, 1) << c.what << ": the card hears of it";

        // noIcons stays set on purpose: after a set that works, a reason being available must not
        // bring the note back.
        t.workspace->refuseSet.clear();
        t.workspace->fileManager.reset();
        t.dress({"A"});
        EXPECT_EQ(t.icons->note(), std::nullopt) << c.what << ": a dress that shows says nothing";
    }
    Icons t;
    t.workspace->fileManager = "Thunar";
    t.dress({"A"});
    // Restoring drops the note too, as it spoke of icons that are now gone.
    t.icons->restore();
    EXPECT_EQ(t.icons->note(), std::nullopt);
}

TEST(FolderIcons, WithoutAnIconNothingChanges) {
    Icons t;
    t.canDraw = false;
    EXPECT_EQ(t.dress({"A"}), 0);
    EXPECT_TRUE(t.workspace->log.empty());
    // The key is not created at all, not even with an empty list.
    EXPECT_FALSE(t.store->has(FolderIcons::settingsKey));
}

TEST(FolderIcons, RefusesLinksFilesAndRelativePaths) {
    Icons t;
    fs::create_directory_symlink(t.root.path() / "A", t.root.path() / "link");
    std::ofstream(t.root.path() / "file") << "x";
    // The relative "A" has the name of a real folder under root, but would be looked up from the
    // working directory. An empty log shows that all four are turned down before the workspace is
    // asked to change anything.
    const std::vector<fs::path> given{t.root.path() / "link", t.root.path() / "file", "A", t.root.path() / "missing"};
    EXPECT_EQ(t.dress(given, FolderIconStyle::stand), 0);
    EXPECT_TRUE(t.workspace->log.empty());
    EXPECT_TRUE(t.icons->dressed().empty());
}

// Dressing C also checks the folders already listed: B is gone from disk and leaves the list,
// while A stays. The count covers only the folders of this call, so it is 1.
TEST(FolderIcons, ADeletedFolderDropsOutAtTheNextDress) {
    Icons t;
    t.dress({"A", "B"});
    fs::remove(t.root.path() / "B");
    EXPECT_EQ(t.dress({"C"}), 1);
    EXPECT_EQ(t.icons->dressed(), t.paths({"A", "C"}));
}

TEST(FolderIcons, RestoreClearsOnlyIconsMadeHereAndEmptiesTheList) {
    Icons t;
    t.dress({"A", "B", "C"});
    fs::remove(t.root.path() / "B");                           // deleted meanwhile: skipped
    t.workspace->icons[t.at("C")] = "file:///home/me/cat.png";  // replaced by hand: kept
    // Drops the three sets of the dress, so the log below holds the restore alone.
    t.workspace->log.clear();
    t.icons->restore();
    // The pictures go last, after the icons that use them have been cleared.
    EXPECT_EQ(t.workspace->log, (std::vector<std::string>{"clear " + t.at("A"), "remove pictures"}));
    EXPECT_EQ(t.workspace->icons[t.at("C")], "file:///home/me/cat.png");
    EXPECT_TRUE(t.icons->dressed().empty());
    // Checked first because stored() cannot tell an empty list from a missing key. Restoring
    // leaves the key in place with an empty array.
    ASSERT_TRUE(t.store->has(FolderIcons::settingsKey));
    EXPECT_TRUE(t.stored().empty());
}

// A clear that fails keeps its folder on both lists, so a later restore can try again. The
// pictures are then kept as well, since B's icon still needs its own.
TEST(FolderIcons, RestoreKeepsTheFoldersItCouldNotClear) {
    Icons t;
    t.dress({"A", "B"});
    t.workspace->refuseClear.insert(t.at("B"));
    t.icons->restore();
    EXPECT_EQ(t.icons->dressed(), t.paths({"B"}));
    EXPECT_EQ(t.stored(), t.paths({"B"}));
    EXPECT_EQ(std::count(t.workspace->log.begin(), t.workspace->log.end(), "remove pictures"), 0)
        << "the picture still shows on B";
}

TEST(FolderIcons, AStoredListOfOtherFoldersIsCheckedBeforeAnythingIsCleared) {
    Icons t;
    // A list from an imported settings file: a link, a file, a relative path and a folder whose
    // icon is the user's own.
    fs::create_directory_symlink(t.root.path() / "A", t.root.path() / "link");
    std::ofstream(t.root.path() / "file") << "x";
    t.store->set(FolderIcons::settingsKey,
                 platform::SettingsValue::Array{t.at("link"), t.at("file"), "A", t.at("D"), std::int64_t(3)});
    t.icons = t.make();
    // A carries an icon made here, so following the link to it would show up as a clear in the
    // log. These icons are set after make(), which brought a new fake.
    t.workspace->icons[t.at("A")] = "ours:0";
    t.workspace->icons[t.at("D")] = "file:///home/me/cat.png";
    t.icons->restore();
    // None of the entries may lead to a clear, and the number in the list is passed over. Nothing
    // is left waiting for its picture, so the pictures are still removed.
    EXPECT_TRUE(t.workspace->log.size() == 1 && t.workspace->log[0] == "remove pictures");
    EXPECT_EQ(t.workspace->icons[t.at("D")], "file:///home/me/cat.png");
    EXPECT_TRUE(t.icons->dressed().empty());
}

// The metadata is written off the main thread: nothing is published until the worker's part is
// done, and a change asked for meanwhile starts after it, from what it left.
TEST(FolderIcons, ChangesWaitForTheWorkerOneAtATime) {
    Icons t;
    t.slowService = true;
    std::vector<std::string> done;
    // Called directly and not through the fixture's helper, because the count arrives only when
    // the held change is answered.
    t.icons->dress({t.root.path() / "A", t.root.path() / "B"}, FolderIconStyle::stand,
                   [&done](int count) { done.push_back("dressed " + std::to_string(count)); });
    // Asked for while the list is still empty. If it worked from the list as it is now, it would
    // find nothing to clear; the log at the end shows it clearing A and B, so it reads the list
    // when it starts.
    t.icons->restore([&done] { done.push_back("restored"); });
    ASSERT_EQ(t.held.size(), 1u) << "the restore waits for the dress";
    EXPECT_TRUE(t.workspace->log.empty());
    EXPECT_TRUE(t.icons->dressed().empty());

    // Runs both parts of the dress. Its main-thread part publishes the list and reports the count,
    // and the waiting restore is then handed over, which puts held back at one.
    t.answerOne();
    EXPECT_EQ(t.icons->dressed(), t.paths({"A", "B"}));
    EXPECT_EQ(done, std::vector<std::string>{"dressed 2"});
    ASSERT_EQ(t.held.size(), 1u) << "the restore starts once the dress is published";
    t.answerOne();
    EXPECT_TRUE(t.icons->dressed().empty());
    EXPECT_EQ(done, (std::vector<std::string>{"dressed 2", "restored"}));
    EXPECT_EQ(t.workspace->log, (std::vector<std::string>{"set " + t.at("A"), "set " + t.at("B"), "clear " + t.at("A"),
                                                          "clear " + t.at("B"), "remove pictures"}));
    EXPECT_TRUE(t.stored().empty());
}

TEST(FolderIcons, DesktopFoldersAreTheVisibleRealFolders) {
    testsupport::TempFolder desktop{"desktop"};
    const fs::path& d = desktop.path();
    fs::create_directory(d / "Work");
    fs::create_directory(d / ".hidden");
    fs::create_directory(d / "Photos");
    fs::create_directory_symlink(d / "Work", d / "Work link");
    std::ofstream(d / "notes.txt") << "x";
    auto found = FolderIcons::desktopFolders(d);
    // Directory iteration has no set order, so the result is sorted before comparing.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<fs::path>{d / "Photos", d / "Work"}));
    // A missing desktop folder gives an empty list; an exception would fail the test here.
    EXPECT_TRUE(FolderIcons::desktopFolders(d / "missing").empty());
}
