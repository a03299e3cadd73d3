/*
 * Checks that English is reported when the user's language is English and the folder holds the
 * English string table.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Updates/SelfUpdate/UpdateTestSupport.hpp"

using namespace kettlemoor;

TEST(LanguageProbe, EnglishNeedsBothTheUsersLanguageAndTheShippedEnglishTexts) {
    updatetest::TempFolder withTable, without;
    updatetest::writeAll(withTable.path() / "en.lproj/Localizable.strings", "\"a\" = \"b\";");
    EXPECT_TRUE(languageprobe::isEnglish(tessel::Language::english, withTable.path()));
    EXPECT_FALSE(languageprobe::isEnglish(tessel::Language::english, without.path()));
    EXPECT_FALSE(languageprobe::isEnglish(tessel::Language::korean, withTable.path()));
    // Derived from appIsEnglish(), so the test holds whichever language the machine runs in.
    EXPECT_EQ(appLocale(), appIsEnglish() ? "en_US" : "ko_KR");
}
