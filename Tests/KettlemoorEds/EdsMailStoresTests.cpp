/*
 * Checks which folders.db mailStores names for each account: the one in the cache, else the one
 * among the data, leaving out accounts whose kind or id rules them out.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Kettlemoor/Eds/EdsMailStores.hpp"
#include "Support/TempFolder.hpp"

using namespace kettlemoor;
using namespace kettlemoor::eds;

namespace {

TEST(EdsMailStores, EachAccountsSummaryIsInEvolutionsCacheElseAmongItsData) {
    testsupport::TempFolder home;
    const auto cache = home.path() / "cache", data = home.path() / "data";
    const auto summary = [](const std::filesystem::path& base, const std::string& uid) {
        std::filesystem::create_directories(base / uid);
        std::ofstream(base / uid / "folders.db") << "x";
    };
    summary(cache, "imap1");
    summary(data, "local");
    summary(cache, "both");
    summary(data, "both");
    summary(data, "none1");
    summary(data, "vfolder");
    const std::vector<EdsSession::Source> accounts{
        {"imap1", "Work", "", "imapx"},   {"local", "On This Computer", "", "maildir"},
        {"both", "Both", "", "imapx"},    {"new", "Not synced yet", "", "imapx"},
        {"none1", "Identity only", "", "none"}, {"vfolder", "Search Folders", "", "vfolder"},
        {"..", "Up", "", "imapx"},        {"a/../../x", "Away", "", "imapx"},
        {"", "Nameless", "", "imapx"},
    };
    // "new" has no file in either place and still gets its cache path. "none1" and "vfolder" do
    // have files, so their kind is what excludes them. The ids "..", "a/../../x" and "" would not
    // name a folder of their own inside the base.
    const std::vector<MailLink::Store> expected{
        {"imap1", cache / "imap1" / "folders.db"},
        {"local", data / "local" / "folders.db"},
        {"both", cache / "both" / "folders.db"},
        {"new", cache / "new" / "folders.db"},
    };
    EXPECT_EQ(mailStores(accounts, cache, data), expected);
}

}  // namespace
