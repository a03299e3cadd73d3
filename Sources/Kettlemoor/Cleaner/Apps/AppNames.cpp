/*
 * Maps the many names a desktop application goes by to one table id. Three static tables of rows
 * and this program's own name are merged once into a map keyed by lower-case name, and tableId()
 * lowers its argument and searches that map. The system rows serve twice, as names in the map and
 * as the id set of systemTools(), so a name has to be turned into its id before it is looked up in
 * that set. The tables are built at first use and do not change afterwards.
 */
#include "Kettlemoor/Cleaner/Apps/AppNames.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

namespace kettlemoor {
namespace {

// One application: its table id and the other names this desktop knows it by, in lower case
// (the id itself always counts, in any case). A WM_CLASS value is the class half of the
// property, as a window of the application sets it.
struct AppRow {
    // Views of string literals, so they stay valid for the whole run. The spelling matters: it is
    // what tableId() returns.
    std::string_view id;
    // Must be written in lower case, because idsByName() enters these as they stand and searches
    // with a lowered name; a capital letter here would make the name impossible to find. Empty
    // when the id alone is enough, as for kitty.
    std::vector<std::string_view> names;
};

// Applications of the guard's tables that also run on this desktop: the other platform's id.
const std::vector<AppRow>& sharedApps() {
    // A Flatpak id has to be listed when it differs from the table id by more than case:
    // "com.microsoft.edge" would not be found through "com.microsoft.edgemac". One that differs
    // only by case, such as "com.google.chrome", is already covered by the lowered id, and
    // repeating it changes nothing.
    static const std::vector<AppRow> rows = {
        {"com.google.Chrome", {"google-chrome", "google-chrome-stable", "com.google.chrome"}},
        {"com.microsoft.edgemac", {"microsoft-edge", "microsoft-edge-stable", "com.microsoft.edge"}},
        {"com.brave.Browser", {"brave-browser", "com.brave.browser"}},
        {"com.vivaldi.Vivaldi", {"vivaldi-stable", "vivaldi"}},
        {"com.naver.Whale", {"naver-whale", "naver-whale-stable"}},
        {"org.mozilla.firefox", {"firefox", "firefox-esr"}},
        {"org.chromium.Chromium", {"chromium", "chromium-browser"}},
        {"com.microsoft.VSCode", {"code", "code-url-handler", "com.visualstudio.code"}},
        {"com.todesktop.230313mzl4w4u92", {"cursor"}},
        {"com.mitchellh.ghostty", {"ghostty"}},
        {"dev.warp.Warp-Stable", {"dev.warp.warp", "warp-terminal"}},
        {"com.sublimetext.4", {"sublime_text", "sublime-text", "com.sublimetext.three"}},
        {"md.obsidian", {"obsidian", "md.obsidian.obsidian"}},
        {"com.jetbrains.intellij",
         {"jetbrains-idea", "jetbrains-idea-ce", "com.jetbrains.intellij-idea-community",
          "com.jetbrains.intellij-idea-ultimate"}},
        {"com.valvesoftware.steam", {"steam"}},
        {"com.hnc.Discord", {"discord", "com.discordapp.discord"}},
        {"us.zoom.xos", {"zoom", "us.zoom.zoom"}},
        {"com.microsoft.teams", {"teams", "teams-for-linux", "com.github.ismaelmartinez.teams_for_linux"}},
        {"com.cisco.webexmeetingsapp", {"webex"}},
        {"com.obsproject.obs-studio", {"obs", "com.obsproject.studio"}},
        {"com.1password.1password", {"1password"}},
        {"com.bitwarden.desktop", {"bitwarden"}},
    };
    return rows;
}

// Applications only this desktop's tables name: terminals, editors, office and drawing programs,
// a password manager.
const std::vector<AppRow>& desktopApps() {
    // Several names may lead to one id: "libreoffice-writer" and "libreoffice-calc" both give
    // "org.libreoffice.LibreOffice", so the suite counts as one application. An id with capitals
    // is found in any case but comes back as written here: "alacritty" gives "Alacritty".
    static const std::vector<AppRow> rows = {
        {"org.gnome.Terminal", {"gnome-terminal", "gnome-terminal-server"}},
        {"org.gnome.Console", {"kgx"}},
        {"org.kde.konsole", {"konsole"}},
        {"kitty", {}},
        {"Alacritty", {"com.alacritty.alacritty", "org.alacritty.alacritty"}},
        {"com.gexperts.Tilix", {"tilix"}},
        {"xfce4-terminal", {"org.xfce.terminal"}},
        {"org.wezfurlong.wezterm", {"wezterm"}},
        {"xterm", {"uxterm"}},
        {"com.vscodium.codium", {"codium", "codium-url-handler", "vscodium"}},
        {"com.jetbrains.PyCharm-Community", {"jetbrains-pycharm-ce"}},
        {"com.jetbrains.PyCharm-Professional", {"jetbrains-pycharm"}},
        {"com.jetbrains.CLion", {"jetbrains-clion"}},
        {"com.jetbrains.GoLand", {"jetbrains-goland"}},
        {"com.jetbrains.WebStorm", {"jetbrains-webstorm"}},
        {"com.jetbrains.PhpStorm", {"jetbrains-phpstorm"}},
        {"com.jetbrains.Rider", {"jetbrains-rider"}},
        {"com.jetbrains.RubyMine", {"jetbrains-rubymine"}},
        {"com.jetbrains.DataGrip", {"jetbrains-datagrip"}},
        {"com.jetbrains.RustRover", {"jetbrains-rustrover"}},
        {"com.google.AndroidStudio", {"jetbrains-studio", "android-studio"}},
        {"org.libreoffice.LibreOffice",
         {"libreoffice", "soffice", "libreoffice-startcenter", "libreoffice-writer", "libreoffice-calc",
          "libreoffice-impress", "libreoffice-draw", "libreoffice-math", "libreoffice-base"}},
        {"org.onlyoffice.desktopeditors", {"onlyoffice-desktopeditors", "desktopeditors"}},
        {"org.gnome.TextEditor", {"gnome-text-editor"}},
        {"org.gnome.gedit", {"gedit"}},
        {"org.kde.kate", {"kate"}},
        {"org.kde.kwrite", {"kwrite"}},
        {"emacs", {"org.gnu.emacs"}},
        {"gvim", {"org.vim.vim"}},
        {"org.gnome.Builder", {"gnome-builder"}},
        {"dev.zed.Zed", {"zed"}},
        {"org.gimp.GIMP", {"gimp", "gimp-2.10", "gimp-3.0"}},
        {"org.inkscape.Inkscape", {"inkscape"}},
        {"org.kde.krita", {"krita"}},
        {"org.keepassxc.KeePassXC", {"keepassxc"}},
    };
    return rows;
}

// A row here does more than name an application: its id also goes into systemTools(). Moving a row
// to desktopApps() would keep its names working but drop the application from the tools that are
// never quit.
const std::vector<AppRow>& systemRows() {
    static const std::vector<AppRow> rows = {
        // The session and its shell.
        {"org.gnome.Shell", {"gnome-shell"}},
        {"gnome-session", {"gnome-session-binary", "gnome-session-failed"}},
        {"org.kde.plasmashell", {"plasmashell"}},
        {"org.kde.ksmserver", {"ksmserver", "ksmserver-logout-greeter"}},
        {"xfce4-session", {"xfce4-session-logout"}},
        {"lxsession", {"lxsession-logout"}},
        {"lxqt-session", {"lxqt-leave"}},
        {"mate-session", {}},
        {"cinnamon-session", {"cinnamon"}},
        // Panels and docks.
        {"xfce4-panel", {}},
        {"lxpanel", {}},
        {"lxqt-panel", {}},
        {"mate-panel", {}},
        {"gnome-panel", {}},
        {"budgie-panel", {}},
        {"tint2", {}},
        {"plank", {}},
        // The file managers and what draws the desktop's icons.
        {"org.gnome.Nautilus", {"nautilus", "nautilus-desktop"}},
        {"org.kde.dolphin", {"dolphin"}},
        {"thunar", {"org.xfce.thunar"}},
        {"nemo", {"nemo-desktop"}},
        {"caja", {"caja-desktop"}},
        {"pcmanfm", {"pcmanfm-qt", "pcmanfm-desktop"}},
        {"xfdesktop", {}},
        {"com.rastersoft.ding", {"ding"}},
        // Keyrings and the prompts that unlock them; authentication agents.
        {"org.gnome.seahorse.Application", {"seahorse"}},
        {"org.kde.kwalletmanager5", {"kwalletmanager5", "kwalletmanager"}},
        {"gcr-prompter", {"org.gnome.keyring.systemprompter", "gcr-prompter4"}},
        {"polkit-gnome-authentication-agent-1", {}},
        {"org.kde.polkit-kde-authentication-agent-1", {"polkit-kde-authentication-agent-1"}},
        {"lxpolkit", {}},
        // Settings.
        {"org.gnome.Settings", {"gnome-control-center"}},
        {"org.kde.systemsettings", {"systemsettings", "systemsettings5"}},
        {"xfce-settings-manager", {"xfce4-settings-manager"}},
        {"lxqt-config", {}},
        {"mate-control-center", {}},
        {"cinnamon-settings", {}},
        {"org.gnome.tweaks", {"gnome-tweaks"}},
        // Package managers and updaters.
        {"org.gnome.Software", {"gnome-software"}},
        {"org.kde.discover", {"plasma-discover"}},
        {"synaptic", {}},
        {"update-manager", {}},
        {"org.gnome.PackageUpdater", {"gpk-update-viewer"}},
        {"software-properties-gtk", {}},
        {"gdebi", {"gdebi-gtk"}},
        // Watching and repairing the machine: processes, disks, logs, backups, archives, the installer.
        {"org.gnome.SystemMonitor", {"gnome-system-monitor"}},
        {"org.kde.plasma-systemmonitor", {"plasma-systemmonitor"}},
        {"org.kde.ksysguard", {"ksysguard"}},
        {"xfce4-taskmanager", {}},
        {"org.gnome.DiskUtility", {"gnome-disks"}},
        {"gparted", {}},
        {"org.kde.partitionmanager", {"partitionmanager"}},
        {"org.gnome.Logs", {"gnome-logs"}},
        {"org.kde.ksystemlog", {"ksystemlog"}},
        {"org.gnome.DejaDup", {"deja-dup"}},
        {"timeshift-gtk", {"timeshift"}},
        {"org.gnome.FileRoller", {"file-roller"}},
        {"org.kde.ark", {"ark"}},
        {"calamares", {"io.calamares.calamares"}},
    };
    return rows;
}

std::string lowered(std::string_view text) {
    std::string lower(text);
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// Each key is in lower case, each value is an id in its table spelling.
const std::map<std::string, std::string, std::less<>>& idsByName() {
    // Built by the first caller; the language makes other threads that arrive meanwhile wait for
    // the finished map, so later reads need no lock.
    static const auto ids = [] {
        std::map<std::string, std::string, std::less<>> map;
        const auto add = [&map](const std::vector<AppRow>& rows) {
            for (const auto& row : rows) {
                // emplace() leaves an existing key alone, so a name that occurs twice keeps its
                // first meaning. The order of the add() calls below is therefore the order of
                // precedence between the tables.
                map.emplace(lowered(row.id), std::string(row.id));
                for (const auto name : row.names) map.emplace(std::string(name), std::string(row.id));
            }
        };
        // Entered first, so that no row can claim this program's name. It is already in lower
        // case, as a key must be.
        map.emplace(std::string(AppNames::own), std::string(AppNames::own));
        add(sharedApps());
        add(desktopApps());
        add(systemRows());
        return map;
    }();
    return ids;
}

}  // namespace

// For example, "Google-Chrome" is lowered to "google-chrome" and gives "com.google.Chrome", while
// an unknown "MyTool" comes back as "MyTool", not "mytool". A table id gives itself, so applying
// this twice does no harm.
std::string AppNames::tableId(std::string_view name) {
    const auto found = idsByName().find(lowered(name));
    return found == idsByName().end() ? std::string(name) : found->second;
}

// Holds the ids but not the other names: "org.gnome.Nautilus" is in the set, "nautilus" is not.
// Pass a name through tableId() before looking here.
const std::set<std::string>& AppNames::systemTools() {
    static const auto tools = [] {
        std::set<std::string> ids;
        for (const auto& row : systemRows()) ids.emplace(row.id);
        return ids;
    }();
    return tools;
}

}  // namespace kettlemoor
