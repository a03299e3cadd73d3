/*
 * Saves, loads and removes provider keys through AIKeychain on a fake keyring that can be told to
 * refuse a store or to keep an entry despite its removal.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/UI/Assistant/Settings/SettingsPageFixture.hpp"
#include "Kettlemoor/Assistant/Engines/AIKeychain.hpp"

namespace kettlemoor {
namespace {

using settingspage::FakeKeyring;

TEST(AIKeychain, KeepsOneKeyPerProviderUnderItsService) {
    FakeKeyring keyring;
    EXPECT_FALSE(AIKeychain::exists(keyring, BYOProvider::chatgpt));
    EXPECT_TRUE(AIKeychain::save(keyring, "sk-first", BYOProvider::chatgpt));
    EXPECT_TRUE(AIKeychain::save(keyring, "sk-second", BYOProvider::chatgpt));
    // A second save replaces the first key under the same service and account.
    EXPECT_EQ(keyring.text("com.marlo.kettlemoor.ai.chatgpt", "api-key"), "sk-second");
    EXPECT_EQ(AIKeychain::load(keyring, BYOProvider::chatgpt), "sk-second");
    EXPECT_FALSE(AIKeychain::exists(keyring, BYOProvider::claude));

    // A refused save must report failure and leave the earlier key readable.
    keyring.refuseStore = true;
    EXPECT_FALSE(AIKeychain::save(keyring, "sk-third", BYOProvider::chatgpt));
    EXPECT_EQ(AIKeychain::load(keyring, BYOProvider::chatgpt), "sk-second");
}

TEST(AIKeychain, RemovingReportsAKeyThatIsStillThere) {
    FakeKeyring keyring;
    AIKeychain::save(keyring, "key", BYOProvider::gemini);
    // The entry survives the removal, so remove has to return false and not claim success.
    keyring.keepOnRemove = true;
    EXPECT_FALSE(AIKeychain::remove(keyring, BYOProvider::gemini));
    keyring.keepOnRemove = false;
    EXPECT_TRUE(AIKeychain::remove(keyring, BYOProvider::gemini));
    EXPECT_FALSE(AIKeychain::exists(keyring, BYOProvider::gemini));
}

}  // namespace
}  // namespace kettlemoor
