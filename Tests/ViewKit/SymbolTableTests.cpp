/*
 * Runs a list of symbol names through SymbolTable and looks each result up in the icon font
 * itself, so a name fails when the table lacks it or when the font has no such character.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <QRawFont>

#include "TestApp.hpp"
#include "ViewKit/Symbol.hpp"

using viewkit::SymbolTable;

TEST(SymbolTable, CoversEveryNameThePagesUseWithAGlyphOfTheIconFont) {
    viewkit::test::app();
    const QRawFont font(QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"), 24);
    ASSERT_TRUE(font.isValid());
    std::ifstream list(BW_FIXTURES "/symbol-names.txt");
    ASSERT_TRUE(list);
    int names = 0;
    for (std::string name; std::getline(list, name);) {
        if (name.empty() || name.front() == '#') continue;
        ++names;
        const auto glyph = SymbolTable::glyph(name);
        ASSERT_TRUE(glyph.has_value()) << "no glyph for \"" << name << "\"";
        EXPECT_TRUE(font.supportsCharacter(*glyph)) << name << " maps to U+" << std::hex << unsigned(*glyph);
    }
    // Without this an empty or shortened list would pass the loop unnoticed.
    EXPECT_GT(names, 90);
    EXPECT_FALSE(SymbolTable::glyph("no.such.symbol"));
}
