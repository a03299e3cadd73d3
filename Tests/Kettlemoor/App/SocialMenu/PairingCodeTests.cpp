#include <gtest/gtest.h>

#include "Kettlemoor/App/SocialMenu/PairingCode.hpp"

using namespace kettlemoor;

TEST(PairingCode, KeepsDecimalDigitsOfAnyScriptAsASCII) {
    struct Case {
        const char* typed;
        const char* entry;                 // what the code field keeps
        std::optional<std::string> code;   // what joining uses
    };
    const Case cases[] = {
        {"123456", "123456", "123456"},
        {"123 456", "123456", "123456"},
        {"12a3-45 67", "123456", std::nullopt},   // seven digits: the field keeps six, joining none
        {"12345", "12345", std::nullopt},
        {"１２３４５６", "123456", "123456"},      // full-width
        {"١٢٣٤٥٦", "123456", "123456"},            // Arabic-Indic
        {"½12345", "12345", std::nullopt},         // a fraction is a number but no digit
        {"Ⅻ五12345", "12345", std::nullopt},      // neither are Roman numerals or ideographs
        {"", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PairingCode::entry(c.typed), c.entry) << c.typed;
        EXPECT_EQ(PairingCode::code(c.typed), c.code) << c.typed;
    }
}

TEST(PairingCode, ShowsTheCodeInTwoGroupsOfThree) {
    EXPECT_EQ(PairingCode::shown("123456"), "123 456");
    EXPECT_EQ(PairingCode::shown("000042"), "000 042");
}
