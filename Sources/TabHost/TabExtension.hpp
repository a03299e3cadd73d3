#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace tabhost {

// Our browser extension as its host and the program know it: the host's registered name, the
// extension's fixed ids (the manifest's key fixes the Chromium id), and the program's socket.
struct TabExtension {
    static constexpr std::string_view hostName = "com.marlo.kettlemoor.tabs";
    static constexpr std::string_view chromiumOrigin = "chrome-extension://oacipofeijpoealpnabkjonomgfolomf/";
    static constexpr std::string_view firefoxId = "tabs@kettlemoor.marlo.com";

    // The two families of browsers and how each starts a host.
    enum class Family { chromium, firefox };
    static std::string_view name(Family family);
    static std::optional<Family> family(std::string_view name);

    // Which family called the host, from its arguments: Chromium browsers pass the caller's
    // origin, Firefox the manifest's path and the caller's id. None for any other caller.
    static std::optional<Family> caller(std::span<const std::string_view> arguments);

    // $XDG_RUNTIME_DIR/kettlemoor/tabs.sock; none without a runtime folder.
    static std::optional<std::filesystem::path> socketPath();
    // Whether the folder is a real folder of this user that only this user can enter; with
    // `create`, a missing folder is made so first.
    static bool privateFolder(const std::filesystem::path& folder, bool create);
};

}  // namespace tabhost
