// The tray menu for a user who reads English. These cases run in a process of their own started
// with LANGUAGE=en (see Tests/CMakeLists.txt): the program's texts are fixed for its life.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenu.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Texts/SourceTexts.hpp"
#include "StatusMenuTestSupport.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

template <class E>
std::vector<E> allOf() {
    const auto cases = tessel::allCases<E>();
    return {cases.begin(), cases.end()};
}

// Every title of the rows and of the rows of their submenus, with the path that leads to it.
void titles(const std::vector<StatusMenuItem>& rows, const std::string& path, std::vector<std::string>& into) {
    for (const auto& row : rows) {
        if (row.kind == StatusMenuItem::Kind::separator) continue;
        into.push_back(path + row.title);
        titles(row.items, path + row.title + " > ", into);
    }
}

TEST(StatusMenuEnglish, EveryRowAndTheShippedCharactersNamesAreEnglish) {
    if (tessel::Localizer::shared().language() != tessel::Language::english)
        GTEST_SKIP() << "runs with LANGUAGE=en";

    const auto loaded = CharacterPack::loadAll(BW_BINARY_DIR "/bin/Resources/Packs");
    ASSERT_GE(loaded.size(), 2u) << "the build draws the program's own packs";
    const std::vector<AnimatedCharacterPtr> packs(loaded.begin(), loaded.end());
    RugMenu::Choices choices{.faces = allOf<RugFace>(), .characters = {{std::nullopt, "unused"}}, .colors = allOf<FocusTheme>()};
    for (const auto& pack : packs) choices.characters.push_back({pack->id(), pack->displayName()});

    struct Case {
        const char* name;
        bool buddyOut;
        bool rugDown;
    };
    // Each row that says one of two things says the other in the other case.
    for (const Case& c : {Case{"buddy out, no rug", true, false}, Case{"buddy resting, rug down", false, true}}) {
        testing::Stores stores;
        stores.settings.originalID.set(packs[0]->id());
        stores.motion.cursorBuddy.set(c.buddyOut);
        RugStore rug{stores.defaults};
        RugPrefs prefs = rug.prefs.get();
        prefs.on = c.rugDown;
        rug.prefs.set(prefs);
        std::vector<std::string> told;
        StatusMenu::Services services;
        services.setLoginItem = [](bool) { throw std::runtime_error("no autostart folder"); };
        services.tell = [&told](const std::string& note) { told.push_back(note); };
        services.version = "3.2";
        services.rug = &rug;
        services.rugChoices = [&choices](const RugPrefs&) { return choices; };
        StatusMenu menu(stores.settings, stores.motion, packs, services);

        const auto rows = menu.items();
        std::vector<std::string> shown;
        titles(rows, "", shown);
        ASSERT_GT(shown.size(), 40u) << c.name;
        for (const auto& title : shown) EXPECT_FALSE(texts::isKorean(title)) << c.name << ": " << title;
        for (const auto& pack : packs)
            EXPECT_NE(std::find(shown.begin(), shown.end(), pack->displayName()), shown.end()) << pack->id();
        EXPECT_FALSE(texts::isKorean(menu.face().tooltip)) << menu.face().tooltip;

        for (const auto& row : rows)
            if (row.title == tessel::L("로그인할 때 열기")) row.run();
        ASSERT_EQ(told.size(), 1u) << c.name;
        EXPECT_FALSE(texts::isKorean(told[0])) << told[0];
    }
}

}  // namespace
}  // namespace kettlemoor
