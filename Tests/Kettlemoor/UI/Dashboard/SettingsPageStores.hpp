/*
 * Builds settings pages for a dashboard under test from in-memory and inert services. The factory
 * returns a callable for the dashboard's view services; each call logs the motions it was given
 * and makes a new SettingsView from the members here. The callable holds a pointer to this object
 * and references to the caller's settings and updater, so all three must stay in place for as long
 * as it may be called.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Kettlemoor/AIDraw/AutoRefine.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/App/Shell/LoginItem.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/App/Shell/Tour.hpp"
#include "Kettlemoor/UI/DesktopSettings/Cards/PageFixture.hpp"
#include "Kettlemoor/Services/Pictures/Pasteboard.hpp"
#include "Kettlemoor/UI/Settings/SettingsView.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor::dashtest {

// What the settings page of a test dashboard is made over instead of the program's shared
// instances; it records what each page was made with.
struct SettingsPageStores {
    struct Quiet final : AppOpener {
        bool openApplication(std::string_view) override { return false; }
        bool openURL(std::string_view) override { return false; }
    };
    struct Clipboard final : Pasteboard {
        void clearContents() override {}
        void setString(std::string_view) override {}
    };

    // Declared before login, whose path is made from desk.folder; members are initialised in
    // declaration order, so moving it down would read a folder not yet built.
    desktopsettings::Page desk;
    // refine and bubbles are given this queue, so it has to stay above them.
    platform::ManualQueue queue;
    std::shared_ptr<platform::MemorySettingsStore> defaults = std::make_shared<platform::MemorySettingsStore>();
    LoginItem login{desk.folder / "autostart", std::filesystem::path("/bin/true")};
    AutoRefine refine{queue, [] { return std::optional<AutoRefine::Route>(); }};
    SpeechBubbleCenter bubbles{queue, [] { return true; }, [] { return false; }};
    Tour tour{[] { return tessel::Persona{"콩이", tessel::PersonaStyle::friendly, {}}; },
              [] { return tessel::Persona::Day{std::chrono::seconds(1'750'000'000)}; }};
    Quiet opener;
    Clipboard clipboard;
    std::vector<std::set<tessel::ExtraMotion>> made;  // the extra motions each page was given

    auto factory(AppSettings& settings, Updater& updater) {
        return [this, &settings, &updater](std::set<tessel::ExtraMotion> available, std::function<void()> onBack) {
            // Logged before the set is moved into the page, since a moved-from set may be empty.
            made.push_back(available);
            // The desktop view goes in as an aliasing shared_ptr with an empty owner: it points at
            // desk.view but counts no references, so dropping it never deletes the member.
            return std::make_shared<SettingsView>(
                settings, std::move(available), std::move(onBack),
                SettingsView::Services{login,
                                       refine,
                                       updater,
                                       desk.motion,
                                       std::shared_ptr<DesktopSettingsView>(std::shared_ptr<void>(), &desk.view),
                                       queue,
                                       defaults,
                                       tour,
                                       bubbles,
                                       opener,
                                       clipboard,
                                       [] { return std::string("report"); },
                                       {[] {}, [] {}, [] {}},
                                       {}});
        };
    }
};

}  // namespace kettlemoor::dashtest
