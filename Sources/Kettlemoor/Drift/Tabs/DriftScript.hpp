#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/Drift/DriftDesk.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"
#include "TabHost/TabExtension.hpp"

namespace kettlemoor {

// What the guard says to a browser's extension, and the one place that knows each browser's
// family and where it looks for our native-messaging host. Nothing here runs; the tab runner
// (DriftTabRunner) carries a request to the extension and hands back its reply.
//
// A request is a JSON object; the extension answers the front-tab request with the tab's address
// and title joined by U+001E (the empty text without a window), the show request with "shown" or
// "gone" (the first tab of any window with that address, letter case ignored, comes to the
// front) and the close request with "closed" or "changed" (the front tab is closed only while it
// shows exactly that address).
struct DriftScript {
    using Family = tabhost::TabExtension::Family;
    using Browser = DriftRuleBook::Browser;

    static constexpr std::string_view shown = "shown";
    static constexpr std::string_view gone = "gone";
    static constexpr std::string_view closed = "closed";
    static constexpr std::string_view changed = "changed";

    // The browser's family; none for a browser that has no Linux form.
    static std::optional<Family> family(Browser browser);

    static std::string frontTab();
    static std::string showTab(std::string_view url);
    static std::string closeTab(std::string_view url);
    // The front-tab reply read as address and title; none for no window, an empty tab or anything
    // without "://" in its address.
    static std::optional<DriftDesk::Tab> parseTab(std::string_view out);

    // Where the browser would find our host's manifest, and the folder whose presence says the
    // browser is installed for this user; none for a browser without a Linux form.
    struct HostFolder {
        std::filesystem::path browserHome;
        std::filesystem::path manifests;
    };
    static std::optional<HostFolder> hostFolder(Browser browser, const std::filesystem::path& home,
                                                const std::filesystem::path& configHome);
    // The host manifest for a family: the host program and the only extension allowed to start it.
    static std::string hostManifest(Family family, const std::filesystem::path& hostProgram);
};

}  // namespace kettlemoor
