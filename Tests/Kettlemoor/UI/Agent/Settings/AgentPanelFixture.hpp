#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "../../Assistant/Settings/SettingsPageFixture.hpp"
#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Assistant/Engines/BYOStore.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentPanelState.hpp"
#include "Kettlemoor/UI/Agent/Settings/AgentSettingsPanel.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor::agentpanel {

// Stands in for the screen: keeps the text editors and the last pop-up menu the panel opened.
struct PanelScreen final : viewkit::ScreenServices {
    std::vector<viewkit::EditorSpec> editors;
    std::vector<viewkit::MenuItem> menu;

    void placeEditors(const std::vector<viewkit::EditorSpec>& placed) override { editors = placed; }
    void showMenu(const std::vector<viewkit::MenuItem>& items, const QRectF&) override { menu = items; }
};

// The panel over an agent centre in a temporary folder, a memory settings store and a fake
// keyring, hosted tall enough to show every section; read and pressed by accessibility labels.
struct AgentPanel : ::testing::Test {
    testsupport::TempFolder folder;
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    AgentCenter agent{store, folder.path() / "Agent", [] { return true; }, Executor::queueDelay(queue)};
    BYOStore byo{store};
    settingspage::FakeKeyring keyring;
    std::shared_ptr<AgentPanelState> state = std::make_shared<AgentPanelState>();
    AgentSettingsPanel panel{agent, byo, keyring, state};
    PanelScreen screen;
    viewkit::ViewHost host{(qtTestApp(), [this] { return panel.body(); })};

    AgentPanel() {
        host.setSize({420, 3000});
        host.setScreenServices(&screen);
    }

    std::vector<viewkit::AccessibleItem> items() {
        host.rebuild();
        return host.accessibleItems();
    }
    std::vector<std::string> labels() {
        std::vector<std::string> all;
        for (const auto& item : items()) all.push_back(item.info.label);
        return all;
    }
    bool shows(std::string_view label) {
        const auto all = labels();
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    // The first control (button, switch or list) with the label.
    std::optional<viewkit::AccessibleItem> control(std::string_view label, std::size_t index = 0) {
        std::size_t seen = 0;
        for (const auto& item : items()) {
            if (item.info.label == label && item.info.isButton && seen++ == index) return item;
        }
        return std::nullopt;
    }
    bool press(std::string_view label, std::size_t index = 0) {
        const auto found = control(label, index);
        if (!found) return false;
        host.pointerDown(found->frame.center());
        host.pointerUp(found->frame.center());
        return true;
    }
    std::string value(std::string_view label) {
        const auto found = control(label);
        return found ? found->info.value : "(none)";
    }
    // Opens the list with the label and picks the choice with the title; false when either is missing.
    bool choose(std::string_view list, std::string_view choice) {
        screen.menu.clear();
        if (!press(list)) return false;
        for (const auto& item : screen.menu) {
            if (item.title == choice) {
                item.action();
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> menuTitles(std::string_view list) {
        screen.menu.clear();
        press(list);
        std::vector<std::string> titles;
        for (const auto& item : screen.menu) titles.push_back(item.title);
        return titles;
    }
    void type(std::string_view placeholder, const std::string& text) {
        host.rebuild();
        for (const auto& editor : screen.editors) {
            if (editor.placeholder == placeholder) return editor.set(text);
        }
        ADD_FAILURE() << "no field " << placeholder;
    }
    void turnOn() {
        agent.consented.set(true);
        agent.enabled.set(true);
    }
};

}  // namespace kettlemoor::agentpanel
