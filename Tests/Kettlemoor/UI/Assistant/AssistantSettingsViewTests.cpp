/*
 * Tests the assistant settings page as a whole: the panel it opens at, the notes that follow the
 * settings, the line editor, the order of its panels and its redraws. PageWorld holds the models
 * that the page's services refer to, so a test changes a model and looks at the page again. Pages
 * opened in one test share those models but keep their own view state. Texts are read through a
 * temporary host, while pressing needs a host that the test keeps itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "Kettlemoor/UI/Assistant/AssistantSettingsView.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsPageFixture.hpp"
#include "Support/HostElements.hpp"
#include "Support/HostLabels.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

using settingspage::PageWorld;

// customs is declared before settings because settings is built with it; members are created in
// the order they are declared.
struct SettingsPage : ::testing::Test, PageWorld {
    CustomCharacterStore customs;
    AppSettings settings{store, customs, std::nullopt};
    int backs = 0;

    // The whole page is laid out, so panels low on it can be pressed.
    SettingsPage() { QARender::fullHeight = true; }
    // The flag is program-wide, so leaving it on would change the layout in later tests.
    ~SettingsPage() override { QARender::fullHeight = false; }

    // Gives a new page on the same models at each call, which is how a test looks at "the next
    // page". The Qt application is created first.
    std::unique_ptr<AssistantSettingsView> open() {
        qtTestApp();
        return std::make_unique<AssistantSettingsView>(settings, [this] { ++backs; }, services());
    }
    // The host lives just for this call. What must last between calls has to be in the page or its
    // models.
    static std::vector<std::string> labels(AssistantSettingsView& page) {
        viewkit::ViewHost host([&page] { return page.body(); });
        host.setSize({400, 4000});
        return hostlabels::labels(host);
    }
    static bool shows(AssistantSettingsView& page, const std::string& label) {
        const auto all = labels(page);
        return std::find(all.begin(), all.end(), label) != all.end();
    }
};

TEST_F(SettingsPage, TakesTheRememberedPanelOnceAndForgetsItWhenShown) {
    memory.anchor = "byo";
    auto page = open();
    EXPECT_EQ(page->state().anchor, "byo");
    // Called for its effect, not its result: it lays the page out, after which the remembered
    // panel must be gone.
    labels(*page);
    EXPECT_EQ(memory.anchor, std::nullopt);
    EXPECT_EQ(page->state().anchor, "byo") << "the page keeps its own copy";
    // A second page on the same memory finds it empty, so the jump to a panel happens once.
    EXPECT_EQ(open()->state().anchor, std::nullopt) << "the next page opens at the top";
}

TEST_F(SettingsPage, TheStyleNoteNamesTheCharactersOwnStyleOnlyWhileAutoIsChosen) {
    auto page = open();
    // No style has been set yet, so this is the text for the automatic choice, with the
    // character's name at the front.
    EXPECT_TRUE(shows(*page, settings.characterName() + "의 기본 말투는 '다정한 반말'이에요. 캐릭터를 바꾸면 말투도 따라 바뀌어요."));
    assistant.persona.set(tessel::PersonaStyle::polite);
    EXPECT_TRUE(shows(*page, "어떤 캐릭터든 이 말투로 말해요."));
}

TEST_F(SettingsPage, TheLineEditorOpensAndClosesFromItsLabel) {
    auto page = open();
    const std::string intro = "고친 대사는 말풍선에 그대로 나와요. AI에게는 보내지 않아요.";
    EXPECT_FALSE(shows(*page, intro));
    viewkit::ViewHost host([&page] { return page->body(); });
    host.setSize({400, 4000});
    ASSERT_TRUE(hostlabels::press(host, "대사 고치기"));
    EXPECT_TRUE(page->state().showLines);
    // shows() uses a different host from the one pressed, so the open editor must come from the
    // page's own state.
    EXPECT_TRUE(shows(*page, intro));

    // A static switch that makes new pages start with the editor open. It is set back below, or
    // pages opened by later tests would start that way too.
    AssistantSettingsView::qaShowLines = true;
    EXPECT_TRUE(open()->state().showLines);
    AssistantSettingsView::qaShowLines = false;
}

TEST_F(SettingsPage, TheIntegrationsAndMailPanelsFollowTheOwnAIPanelAndCanBeScrolledTo) {
    auto page = open();
    viewkit::ViewHost host([&page] { return page->body(); });
    host.setSize({400, 4000});
    // These checks come before find() is dereferenced below, so a missing panel ends the test
    // instead of crashing it.
    ASSERT_TRUE(hostelements::shows(host, "byo"));
    ASSERT_TRUE(hostelements::shows(host, "integrations"));
    ASSERT_TRUE(hostelements::shows(host, "mail"));
    EXPECT_LT(host.find("byo")->frame.top(), host.find("integrations")->frame.top());
    EXPECT_LT(host.find("integrations")->frame.top(), host.find("mail")->frame.top());
    EXPECT_TRUE(shows(*page, "연동"));
    EXPECT_TRUE(shows(*page, "메일 계정"));
}

TEST_F(SettingsPage, RedrawsWhenTheMailAccountsOrTheInboxOptionsChange) {
    auto page = open();
    int redraws = 0;
    auto watch = page->changed.connect([&redraws] { ++redraws; });
    // Sends the signal without changing an account, so the page must react to the signal itself.
    mail.didChange.emit();
    EXPECT_EQ(redraws, 1);
    inbox.setMessages(true);
    // The count runs on from the first change: one redraw for the mail accounts and one for the
    // inbox option.
    EXPECT_EQ(redraws, 2);
}

}  // namespace
}  // namespace kettlemoor
