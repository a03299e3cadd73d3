/*
 * Checks what DesktopOpener agrees to open and how it reports the outcome. Application ids are
 * looked up as entry files in the given folders, links must start with a scheme, and a link counts
 * as opened only if the launcher exits with 0. That launcher is a small script placed alone on
 * PATH, so no browser starts. The last test uses a recording opener to see that External::openApp
 * fires the popover signal and passes the id on.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Updates/SelfUpdate/UpdateTestSupport.hpp"
#include "Platform/ManualQueue.hpp"
#include "Support/ScopedVariable.hpp"

#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <thread>

using namespace kettlemoor;

namespace {

// Keeps ids and addresses in one list, in the order of the calls, and reports success for each.
struct RecordingOpener final : AppOpener {
    std::vector<std::string> opened;
    bool openApplication(std::string_view id) override {
        opened.emplace_back(id);
        return true;
    }
    bool openURL(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
};

}  // namespace

TEST(DesktopOpener, StartsOnlyApplicationsInstalledInTheApplicationFolders) {
    updatetest::TempFolder user, system;
    updatetest::writeAll(user.path() / "mine.desktop", "[Desktop Entry]\n");
    updatetest::writeAll(system.path() / "mine.desktop", "[Desktop Entry]\n");
    updatetest::writeAll(system.path() / "org.gnome.SystemMonitor.desktop", "[Desktop Entry]\n");
    // This entry exists, so the id that climbs out of the other folder with "../" can't be turned
    // down merely because nothing is there.
    updatetest::writeAll(user.path() / "outside.desktop", "[Desktop Entry]\n");
    const DesktopOpener opener({user.path(), system.path()});
    struct Case { std::string id; std::filesystem::path entry; };
    // An empty path means no entry. mine.desktop lies in both folders, and the one listed first
    // wins.
    const Case cases[] = {
        {"mine.desktop", user.path() / "mine.desktop"},
        {"org.gnome.SystemMonitor.desktop", system.path() / "org.gnome.SystemMonitor.desktop"},
        {"missing.desktop", {}},
        {"../" + user.path().filename().string() + "/outside.desktop", {}},
        {"sub/mine.desktop", {}},
        {"mine", {}},
        {".desktop", {}},
        {"-mine.desktop", {}},
        {"/usr/bin/sh", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(opener.entryFile(c.id), c.entry) << c.id;
}

TEST(DesktopOpener, OpensOnlyTextsThatStartWithAScheme) {
    struct Case { const char* text; bool url; };
    // A scheme starts with a letter and may go on with digits, plus, minus and dot up to the
    // colon. That rules out a leading dash, which a launcher could take for an option.
    const Case cases[] = {{"https://example.org", true}, {"mailto:a@b.c?subject=x", true}, {"x-scheme+1.2:thing", true},
                          {"--help", false},             {"-x:y", false},                 {"/etc/passwd", false},
                          {":nothing", false},           {"1http://x", false},            {"", false}};
    for (const auto& c : cases) EXPECT_EQ(DesktopOpener::isURL(c.text), c.url) << c.text;
}

TEST(DesktopOpener, ALinkCountsAsOpenedOnlyWhenXdgOpenSucceeds) {
    struct Case { const char* url; int exitStatus; bool opened; };
    // In the last case the script would exit with 0, so the false answer has to come from the
    // check of the text itself.
    const Case cases[] = {{"https://example.org", 0, true}, {"https://example.org", 3, false}, {"--help", 0, false}};
    for (const auto& c : cases) {
        updatetest::TempFolder bin;
        const auto launcher = bin.path() / "xdg-open";
        updatetest::writeAll(launcher, "#!/bin/sh\nexit " + std::to_string(c.exitStatus) + "\n");
        ::chmod(launcher.c_str(), 0755);
        // PATH holds nothing but the script's folder. The script still runs because it names its
        // shell by full path and exit is built into the shell.
        const testsupport::ScopedVariable path("PATH", bin.path().c_str());
        platform::ManualQueue queue;
        DesktopOpener opener({}, &queue);
        std::optional<bool> opened;
        opener.openLink(c.url, [&](bool taken) { opened = taken; });
        // The answer arrives through the queue once the script has ended in real time, so the loop
        // alternates between running the queue and sleeping: at most 6000 turns of 10 ms, about a
        // minute. If no answer comes, the optional stays empty and the comparison below fails.
        for (int turn = 0; turn < 6000 && !opened; ++turn) {
            queue.runPending();
            if (!opened) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(opened, c.opened) << c.url << " exiting " << c.exitStatus;
    }
}

TEST(External, OpenAppClosesThePopoverFirst) {
    RecordingOpener opener;
    std::vector<std::string> order;
    const auto subscription = marloClosePopover().connect([&] { order.push_back("close"); });
    External::openApp("org.gnome.SystemMonitor.desktop", opener);
    order.insert(order.end(), opener.opened.begin(), opener.opened.end());
    EXPECT_EQ(order, (std::vector<std::string>{"close", "org.gnome.SystemMonitor.desktop"}));
}
