/*
 * Checks that a code and its host survive being written as text and read back, and that malformed
 * text yields no value instead of a partial one.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/SocialQA/SocialQACodeFile.hpp"

using namespace kettlemoor;

TEST(SocialQACodeFile, NamesTheHostBesideItsCode) {
    const SocialQACodeFile written{"042917", "0F4E6C1A-93B2-4C5D-8E7F-1A2B3C4D5E6F"};
    EXPECT_EQ(SocialQACodeFile::read(written.text()), written);
    struct Case {
        const char* text;
        std::optional<SocialQACodeFile> read;
    };
    // Spaces inside the code and around the host are dropped, while a code of five digits or a
    // third line rejects the whole text.
    const Case cases[] = {
        {"042917\nHOST-1\n", SocialQACodeFile{"042917", "HOST-1"}},
        {"042 917\n  HOST-1  ", SocialQACodeFile{"042917", "HOST-1"}},
        {"042917", std::nullopt},          // a code alone names no host: no one is joined
        {"042917\n\n", std::nullopt},
        {"04291\nHOST-1\n", std::nullopt},
        {"042917\nHOST-1\nHOST-2\n", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SocialQACodeFile::read(c.text), c.read) << c.text;
}
