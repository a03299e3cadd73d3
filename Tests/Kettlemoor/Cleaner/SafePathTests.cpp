/*
 * Lays out files and links under a FakeHome and checks SafePath against them. The first half
 * resolves paths against a root and expects either a tidied path or nothing. The second walks a
 * tree and compares the size reported for it with a sum the test builds entry by entry.
 */
#include <gtest/gtest.h>

#include <set>

#include "Kettlemoor/Cleaner/CleanerFixtures.hpp"
#include "Kettlemoor/Cleaner/SafePath.hpp"

namespace kettlemoor {
namespace {

TEST(SafePath, ResolvesOnlyPathsWhoseFolderLiesInsideTheRoot) {
    testing::FakeHome home;
    home.write("root/cache/a", "x");
    home.write("outside/b", "x");
    // link takes the absolute target first and the place of the link, relative to the home,
    // second.
    home.link(home.path() + "/outside", "root/away");
    home.link(home.path() + "/outside/b", "root/cache/link");
    const std::string root = home.path() + "/root";
    struct Case {
        std::string path;
        std::optional<std::string> resolved;
    };
    // Only the folder part is followed through links. In root/away/b the folder leads to outside,
    // so the answer is nothing, while root/cache/link keeps its last name unfollowed because cache
    // itself is inside.
    const Case cases[] = {
        {root + "/cache", root + "/cache"},
        {root + "/cache/a", root + "/cache/a"},
        {root + "//cache/", root + "/cache"},
        {root + "/cache/link", root + "/cache/link"},  // the link itself, never its target
        {root, std::nullopt},                          // its parent lies outside
        {root + "/away/b", std::nullopt},              // through a link out of the root
        {root + "/cache/..", std::nullopt},
        {root + "/cache/.", std::nullopt},
        {root + "/missing/x", std::nullopt},
        {home.path() + "/outside/b", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(SafePath::resolve(c.path, root), c.resolved) << c.path;
}

TEST(SafePath, WalksATreeWithoutEnteringLinksAndCountsAllocatedBlocks) {
    testing::FakeHome home;
    home.write("tree/sub/file", std::string(10000, 'x'));
    home.write("elsewhere/big", std::string(100000, 'y'));
    home.link(home.path() + "/elsewhere", "tree/link");
    std::set<std::string> visited;
    SafePath::walk(home.path() + "/tree", [&](const std::string& path, const struct stat&) {
        visited.insert(path.substr(home.path().size()));
    });
    EXPECT_EQ(visited, (std::set<std::string>{"/tree", "/tree/sub", "/tree/sub/file", "/tree/link"}));

    // Block counts depend on the filesystem, so the expected sum is taken from status rather than
    // written as a number.
    std::uint64_t expected = 0;
    for (const char* path : {"/tree", "/tree/sub", "/tree/sub/file", "/tree/link"}) {
        expected += SafePath::allocated(*SafePath::status(home.path() + path));
    }
    EXPECT_EQ(SafePath::size(home.path() + "/tree"), expected);
    EXPECT_GE(expected, 10000u);
    // The 100000-byte file behind tree/link would push the sum past this bound if links were
    // entered.
    EXPECT_LT(expected, 100000u);
    EXPECT_EQ(SafePath::size(home.path() + "/missing"), 0u);
}

}  // namespace
}  // namespace kettlemoor
