/*
 * Checks the owner's remembered facts both as the list in memory and as the JSON file behind it.
 * Several tests open another OwnerMemory on the same path, which knows only what was written, to
 * prove that a change reached the disk. Others write the file by hand first, to pin down how
 * existing or damaged content is loaded.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Agent/Center/OwnerMemory.hpp"
#include "Platform/Files.hpp"
#include "Support/TempFolder.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

class OwnerMemoryTest : public ::testing::Test {
protected:
    testsupport::TempFolder temp;
    // Must stay below temp, whose path its initializer uses. The Agent folder does not exist at
    // first, so a first add has to create it.
    fs::path url = temp.path() / "Agent" / "profile.json";

    void writeFile(const std::string& text) {
        fs::create_directories(url.parent_path());
        std::ofstream(url, std::ios::binary) << text;
    }
    nlohmann::json stored() const { return nlohmann::json::parse(platform::files::readFileNoFollow(url, 1 << 20)); }
};

TEST_F(OwnerMemoryTest, AddTrimsAndKeepsWhatWasSaved) {
    OwnerMemory memory(url);
    const auto entry = memory.add("  이름 ", "코코\n", true);
    EXPECT_EQ(entry.key, "이름");
    EXPECT_EQ(entry.value, "코코");
    EXPECT_EQ(OwnerMemory(url).entries(), std::vector<MemoryEntry>{entry});
    // Only the owner may read or write the file (mode 0600); the mask drops bits that are not
    // plain permissions.
    EXPECT_EQ(fs::status(url).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(stored()[0].size(), 4u);
}

TEST_F(OwnerMemoryTest, AddOfAKnownKeyChangesOnlyTheFirstSuchValue) {
    const std::string first = "11111111-1111-4111-8111-111111111111", second = "22222222-2222-4222-8222-222222222222";
    writeFile(nlohmann::json::array({
                  {{"id", first}, {"key", "회사"}, {"value", "옛 회사"}, {"showToAI", false}},
                  {{"id", second}, {"key", "회사"}, {"value", "둘째"}, {"showToAI", true}},
              }).dump());
    OwnerMemory memory(url);
    const auto entry = memory.add("회사", "새 회사", true);
    // The first entry keeps its id and its hidden flag although add was passed true: adding to a
    // known key replaces the value and nothing else.
    EXPECT_EQ(entry, (MemoryEntry{first, "회사", "새 회사", false}));
    ASSERT_EQ(memory.entries().size(), 2u);
    EXPECT_EQ(memory.entries()[1].value, "둘째");

    memory.add("Email", "a@b.kr", true);
    memory.add("email", "c@d.kr", true);
    EXPECT_EQ(memory.entries().size(), 4u) << "keys that differ in letter case are different facts";
}

TEST_F(OwnerMemoryTest, LinesForAIShowOnlySwitchedOnFacts) {
    OwnerMemory memory(url);
    memory.add("이름", "코코", true);
    const auto hidden = memory.add("주소", "서울", true);
    memory.add("메모", "첫 줄\n둘째 줄", true);
    memory.setShowToAI(false, hidden.id);
    EXPECT_EQ(memory.linesForAI(), (std::vector<std::string>{"이름: 코코", "메모: 첫 줄\n둘째 줄"}));
    EXPECT_FALSE(OwnerMemory(url).entries()[1].showToAI);
    EXPECT_TRUE(OwnerMemory(temp.path() / "none.json").linesForAI().empty());
}

TEST_F(OwnerMemoryTest, RemoveOfAnUnknownIdRewritesTheSameList) {
    OwnerMemory memory(url);
    const auto kept = memory.add("이름", "코코", true);
    // With the file gone, it can only come back if remove writes the list even though the id
    // matches no entry.
    fs::remove(url);
    int notices = 0;
    auto subscription = memory.willChange.connect([&] { ++notices; });
    memory.remove("33333333-3333-4333-8333-333333333333");
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(OwnerMemory(url).entries(), std::vector<MemoryEntry>{kept});
    memory.remove(kept.id);
    EXPECT_TRUE(OwnerMemory(url).entries().empty());
}

TEST_F(OwnerMemoryTest, AValueThatIsNotUTF8DoesNotKeepTheOthersFromBeingSaved) {
    OwnerMemory memory(url);
    memory.add("이름", "코코", true);
    // 0xC3 opens a two-byte UTF-8 sequence that never ends. It is saved as EF BF BD, the
    // replacement character U+FFFD, and the entry before it survives.
    memory.add("메모", "ab\xC3", true);
    const auto reloaded = OwnerMemory(url).entries();
    ASSERT_EQ(reloaded.size(), 2u);
    EXPECT_EQ(reloaded[1].value, "ab\xEF\xBF\xBD");
}

TEST_F(OwnerMemoryTest, AnUnreadableFileIsKeptAsideNotWrittenOver) {
    // This is well-formed JSON that lacks showToAI, so a missing field is enough for the whole
    // file to be set aside as .corrupt with its bytes unchanged.
    const std::string damaged = R"([{"id":"11111111-1111-4111-8111-111111111111","key":"이름","value":"코코"}])";
    writeFile(damaged);
    OwnerMemory memory(url);
    EXPECT_TRUE(memory.entries().empty());
    memory.add("취미", "등산", true);
    EXPECT_EQ(platform::files::readFileNoFollow(fs::path(url.string() + ".corrupt"), 1 << 20), damaged);
    EXPECT_EQ(OwnerMemory(url).entries().size(), 1u);
}

}  // namespace
}  // namespace kettlemoor
