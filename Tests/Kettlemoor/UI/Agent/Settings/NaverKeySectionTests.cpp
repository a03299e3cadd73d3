/*
 * Tests entering the Naver shopping key, from trimming the two fields to storing them as a pair in
 * a fake keyring. The panel tests type, press save and check the message, the fields and the
 * keyring together. The last test calls the keychain directly to see that a failed save leaves no
 * mixed or half-written pair.
 */
#include <gtest/gtest.h>

#include <string>

#include "AgentPanelFixture.hpp"
#include "Kettlemoor/Models/KeyringNotice.hpp"
#include "Kettlemoor/UI/Agent/Settings/NaverKeySection.hpp"
#include "Kettlemoor/Agent/Shop/NaverShopKeychain.hpp"

namespace kettlemoor {
namespace {

using agentpanel::AgentPanel;

const std::string keyMissing =
    "네이버 개발자센터(developers.naver.com)에서 검색 API 애플리케이션을 만들면 받는 Client ID와 Secret을 넣으면, AI를 쓰지 "
    "않고 최저가를 보여 줘요.";
const std::string keyPresent = "네이버 쇼핑 키가 있어요. 상품 찾기에 최저가를 보여 줘요.";

TEST(NaverKeyTrim, CutsSpacesAndTabsButNotLineBreaks) {
    EXPECT_EQ(NaverKeySection::trimmed(" \tabc\t "), "abc");
    // A line break is not trimmed and also shields what lies behind it, so this text comes back
    // unchanged.
    EXPECT_EQ(NaverKeySection::trimmed("\nabc\n"), "\nabc\n");
    EXPECT_EQ(NaverKeySection::trimmed(" \t "), "");
}

TEST_F(AgentPanel, SavingTheKeyStoresItTrimmedAndEmptiesTheFields) {
    turnOn();
    EXPECT_TRUE(shows(keyMissing));
    type("Client ID", "  my-id\t");
    ASSERT_TRUE(press("저장"));
    // press() reports just that the button was found, so the store count is what shows that a form
    // without a secret saves nothing.
    EXPECT_EQ(keyring.stores, 0) << "the button waits for both fields";

    type("Client Secret", "\tmy-secret ");
    ASSERT_TRUE(press("저장"));
    EXPECT_EQ(keyring.text(NaverShopKeychain::service, "client-id"), "my-id");
    EXPECT_EQ(keyring.text(NaverShopKeychain::service, "client-secret"), "my-secret");
    // The typed text is cleared after a successful save, so the secret does not linger in the
    // panel's state.
    EXPECT_EQ(state->naverID, "");
    EXPECT_EQ(state->naverSecret, "");
    EXPECT_TRUE(shows("저장했어요."));
    EXPECT_TRUE(shows(keyPresent));
    EXPECT_FALSE(shows(keyMissing));
}

TEST_F(AgentPanel, ARefusedKeyKeepsWhatWasTyped) {
    turnOn();
    keyring.refuseStore = true;
    type("Client ID", "id");
    type("Client Secret", "secret");
    ASSERT_TRUE(press("저장"));
    EXPECT_TRUE(shows("저장하지 못했어요."));
    // After a refusal both fields keep their text, so the user can try again without typing the
    // key anew.
    EXPECT_EQ(state->naverID, "id");
    EXPECT_EQ(state->naverSecret, "secret");
    EXPECT_TRUE(shows(keyMissing));

    // refuseStore is still set, so this also shows that the notice about an unusable keyring takes
    // the place of the general message.
    keyring.usable = false;
    ASSERT_TRUE(press("저장"));
    EXPECT_TRUE(shows(KeyringNotice::unavailable())) << "says why when no keyring can be used";
    EXPECT_EQ(state->naverSecret, "secret");
}

TEST(NaverShopKeychain, ARefusedWriteLeavesTheOldKeyWhole) {
    // Refuses each half in turn, so the result does not depend on which is written first: a half
    // already replaced has to be put back.
    for (const char* refused : {"client-id", "client-secret"}) {
        settingspage::FakeKeyring keyring;
        ASSERT_TRUE(NaverShopKeychain::save(keyring, "old-id", "old-secret"));
        // Set after the first save, which needs both writes to go through.
        keyring.refusedAccount = refused;
        EXPECT_FALSE(NaverShopKeychain::save(keyring, "new-id", "new-secret")) << refused;
        EXPECT_EQ(keyring.text(NaverShopKeychain::service, "client-id"), "old-id") << refused;
        EXPECT_EQ(keyring.text(NaverShopKeychain::service, "client-secret"), "old-secret") << refused;
    }
    settingspage::FakeKeyring fresh;
    fresh.refusedAccount = "client-secret";
    EXPECT_FALSE(NaverShopKeychain::save(fresh, "new-id", "new-secret"));
    // With no old key to restore, undoing the write means removing the id, not leaving it empty.
    EXPECT_EQ(fresh.text(NaverShopKeychain::service, "client-id"), std::nullopt) << "no half key stays";
}

}  // namespace
}  // namespace kettlemoor
