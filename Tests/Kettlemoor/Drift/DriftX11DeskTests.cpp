#include <gtest/gtest.h>

#include "Kettlemoor/Drift/DriftRuleBook.hpp"
#include "Kettlemoor/Drift/DriftX11Desk.hpp"

namespace kettlemoor {
namespace {

TEST(DriftX11Desk, LinuxBrowserIdsAreTheGuardsBrowsers) {
    // Desktop entry ids, Flatpak ids and window classes of the browsers a Linux desktop runs.
    for (const char* id : {"firefox", "firefox-esr", "Firefox", "org.mozilla.firefox", "chromium", "chromium-browser",
                           "Chromium", "org.chromium.Chromium", "google-chrome", "brave-browser"}) {
        EXPECT_TRUE(DriftRuleBook::browser(DriftX11Desk::tableId(id))) << id;
    }
    EXPECT_FALSE(DriftRuleBook::browser(DriftX11Desk::tableId("steam")));
    EXPECT_EQ(DriftX11Desk::tableId("org.example.Unknown"), "org.example.Unknown");
}

}  // namespace
}  // namespace kettlemoor
