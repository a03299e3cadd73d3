#include "Kettlemoor/Drift/Tabs/DriftScript.hpp"

#include <nlohmann/json.hpp>

namespace kettlemoor {

namespace {

using Browser = DriftRuleBook::Browser;

std::string request(std::string_view op, std::optional<std::string_view> url = std::nullopt) {
    nlohmann::json message{{"op", op}};
    if (url) message["url"] = *url;
    // Text that is not UTF-8 is repaired rather than refused: an address is only ever data.
    return message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Each Chromium browser's own folder under the user's config folder.
std::optional<std::string_view> chromiumFolder(Browser browser) {
    switch (browser) {
        case Browser::chrome: return "google-chrome";
        case Browser::chromium: return "chromium";
        case Browser::edge: return "microsoft-edge";
        case Browser::brave: return "BraveSoftware/Brave-Browser";
        case Browser::vivaldi: return "vivaldi";
        case Browser::whale: return "naver-whale";
        case Browser::safari:
        case Browser::arc:
        case Browser::firefox: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<DriftScript::Family> DriftScript::family(Browser browser) {
    if (browser == Browser::firefox) return Family::firefox;
    if (chromiumFolder(browser)) return Family::chromium;
    return std::nullopt;
}

std::string DriftScript::frontTab() { return request("front"); }

std::string DriftScript::showTab(std::string_view url) { return request("show", url); }

std::string DriftScript::closeTab(std::string_view url) { return request("close", url); }

std::optional<DriftDesk::Tab> DriftScript::parseTab(std::string_view out) {
    const auto lineBreak = [](char c) { return c == '\n' || c == '\r'; };
    while (!out.empty() && lineBreak(out.front())) out.remove_prefix(1);
    while (!out.empty() && lineBreak(out.back())) out.remove_suffix(1);
    constexpr std::string_view separator = "\x1e";
    const auto cut = out.find(separator);
    const auto url = out.substr(0, cut);
    if (url.find("://") == std::string_view::npos) return std::nullopt;
    const auto title = cut == std::string_view::npos ? std::string_view{} : out.substr(cut + separator.size());
    return DriftDesk::Tab{std::string(url), std::string(title)};
}

std::optional<DriftScript::HostFolder> DriftScript::hostFolder(Browser browser, const std::filesystem::path& home,
                                                               const std::filesystem::path& configHome) {
    if (browser == Browser::firefox) return HostFolder{home / ".mozilla", home / ".mozilla" / "native-messaging-hosts"};
    const auto folder = chromiumFolder(browser);
    if (!folder) return std::nullopt;
    return HostFolder{configHome / *folder, configHome / *folder / "NativeMessagingHosts"};
}

std::string DriftScript::hostManifest(Family family, const std::filesystem::path& hostProgram) {
    using tabhost::TabExtension;
    nlohmann::json manifest{{"name", TabExtension::hostName},
                            {"description", "Lets Kettlemoor's distraction guard read, show and close tabs"},
                            {"path", hostProgram.string()},
                            {"type", "stdio"}};
    if (family == Family::firefox) {
        manifest["allowed_extensions"] = {TabExtension::firefoxId};
    } else {
        manifest["allowed_origins"] = {TabExtension::chromiumOrigin};
    }
    return manifest.dump(2) + "\n";
}

}  // namespace kettlemoor
