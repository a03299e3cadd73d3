#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/UI/Customize/CustomizeView.hpp"
#include "Kettlemoor/UI/Components/SpriteHolder.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace customizetest {

using namespace kettlemoor;

// Keeps the pop-up menus and text editors the page hands to the screen.
struct Screen final : viewkit::ScreenServices {
    void placeEditors(const std::vector<viewkit::EditorSpec>& placed) override { editors = placed; }
    void showMenu(const std::vector<viewkit::MenuItem>& shown, const QRectF&) override { menu = shown; }
    std::vector<viewkit::EditorSpec> editors;
    std::vector<viewkit::MenuItem> menu;
};

// The customize page over settings of its own, hosted off screen, with recording dialogs: the
// removal question waits for the test's answer, the photo panel returns `photoAnswer`, and the
// colour chooser keeps the well it was opened for.
struct Page {
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    CustomCharacterStore customs;
    std::optional<std::string> bundled;
    std::unique_ptr<AppSettings> settings;
    SpriteHolder sprites;
    int backs = 0;

    struct Question {
        std::string title, message;
        std::function<void(bool)> answer;
    };
    std::vector<Question> questions;
    std::optional<std::string> photoAnswer;
    std::vector<std::string> photoMessages;
    struct Chooser {
        std::string title;
        viewkit::Color current;
        std::function<void(viewkit::Color)> changed;
    };
    std::optional<Chooser> chooser;

    std::optional<CustomizeView> page;
    Screen screen;
    viewkit::ViewHost host{[this] { return page->body(); }};

    explicit Page(std::optional<std::string> bundledPhoto = std::nullopt) : bundled(std::move(bundledPhoto)) {
        qtTestApp();
        settings = std::make_unique<AppSettings>(store, customs, bundled);
        page.emplace(*settings, sprites, 0.2, [this] { ++backs; }, dialogs(), bundled);
        host.setScreenServices(&screen);
        host.setSize({400, 2000});
    }

    CustomizeDialogs dialogs() {
        return {[this](const std::string& title, const std::string& message, std::function<void(bool)> answer) {
                    questions.push_back({title, message, std::move(answer)});
                },
                [this](const std::string& message) {
                    photoMessages.push_back(message);
                    return photoAnswer;
                },
                [this](const std::string& title, viewkit::Color current, std::function<void(viewkit::Color)> changed) {
                    chooser = Chooser{title, current, std::move(changed)};
                }};
    }

    void show(tessel::SpriteCharacter kind, std::optional<std::string> id) {
        if (kind == tessel::SpriteCharacter::cat) settings->catID.set(id);
        if (kind == tessel::SpriteCharacter::original) settings->originalID.set(id);
        settings->character.set(kind);
    }

    std::vector<std::string> labels() { return hostlabels::labels(host); }
    bool says(const std::string& label) {
        const auto all = labels();
        return std::find(all.begin(), all.end(), label) != all.end();
    }
    // Clicks the control named so, not a row title of the same text (a disabled control ignores
    // the click); false when there is none.
    bool press(const std::string& label) {
        host.rebuild();
        const auto items = host.accessibleItems();
        auto found = std::find_if(items.begin(), items.end(),
                                  [&](const auto& item) { return item.info.label == label && item.info.isButton; });
        if (found == items.end()) {
            found = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item.info.label == label; });
        }
        if (found == items.end()) return false;
        host.pointerDown(found->frame.center());
        host.pointerUp(found->frame.center());
        return true;
    }
    // Opens a well's chooser and picks a colour in it; false when the well opened nothing.
    bool pickColor(const std::string& well, viewkit::Color color) {
        chooser.reset();
        if (!press(well) || !chooser) return false;
        chooser->changed(color);
        return true;
    }
    // Chooses an item of a pop-up picker.
    void choose(const std::string& picker, const std::string& item) {
        screen.menu.clear();
        ASSERT_TRUE(press(picker)) << picker;
        const auto found = std::find_if(screen.menu.begin(), screen.menu.end(),
                                        [&](const viewkit::MenuItem& m) { return m.title == item; });
        ASSERT_NE(found, screen.menu.end()) << item;
        found->action();
    }
    QRectF frameOf(const std::string& label) {
        host.rebuild();
        for (const auto& item : host.accessibleItems()) {
            if (item.info.label == label) return item.frame;
        }
        ADD_FAILURE() << "no " << label;
        return {};
    }
    std::string valueOf(const std::string& label) {
        host.rebuild();
        for (const auto& item : host.accessibleItems()) {
            if (item.info.label == label) return item.info.value;
        }
        ADD_FAILURE() << "no " << label;
        return {};
    }

    // A key's stored JSON, or null when it is missing.
    nlohmann::json stored(const std::string& key) const {
        const auto data = store->data(key);
        if (!data) return nullptr;
        return nlohmann::json::parse(data->begin(), data->end());
    }
};

// The first built-in cat whose own coat is (or is not) solid.
inline std::string catWhoseCoatIs(bool solid) {
    for (const auto& cat : CatCatalog::all()) {
        const auto look = CustomizeView::breed(cat->id());
        if (look && (look->coat == tessel::CatCoat::solid) == solid) return cat->id();
    }
    ADD_FAILURE() << "no such cat";
    return {};
}

}  // namespace customizetest
