/*
 * Tests that SafePath resolves, measures and removes paths without being led out of a root by a
 * symbolic link. resolve judges a path by the folder that holds it, walk and size take a link as
 * an entry of its own, and the removing calls report the bytes of the files that went. The trees
 * place files behind links, and the tests then check that those files were neither counted nor
 * touched.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "Kettlemoor/Cleaner/Clean/CleanerFixtures.hpp"
#include "Kettlemoor/Cleaner/Clean/SafePath.hpp"

namespace kettlemoor {
namespace {

TEST(SafePath, ResolvesOnlyPathsWhoseFolderLiesInsideTheRoot) {
    testing::FakeHome home;
    home.write("root/cache/a", "x");
    home.write("outside/b", "x");
    // One link stands in for a folder on the way to a file, the other is the last part of a path.
    // The first must be refused and the second is accepted.
    home.link(home.path() + "/outside", "root/away");
    home.link(home.path() + "/outside/b", "root/cache/link");
    const std::string root = home.path() + "/root";
    struct Case {
        std::string path;
        std::optional<std::string> resolved;
    };
    // Doubled and trailing slashes are dropped from the result. A path that ends in a dot or two
    // dots is refused instead of being folded, and so is one whose folder does not exist.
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

    std::uint64_t expected = 0;
    // size includes the blocks of the folders themselves, unlike the count that removal gives.
    for (const char* path : {"/tree", "/tree/sub", "/tree/sub/file", "/tree/link"}) {
        expected += SafePath::allocated(*SafePath::status(home.path() + path));
    }
    EXPECT_EQ(SafePath::size(home.path() + "/tree"), expected);
    // The file of 10000 bytes must be in the sum, and the 100000 bytes behind the link must not.
    EXPECT_GE(expected, 10000u);
    EXPECT_LT(expected, 100000u);
    EXPECT_EQ(SafePath::size(home.path() + "/missing"), 0u);
}

TEST(SafePath, RemovesATreeEntryByEntryAndCountsOnlyItsFiles) {
    testing::FakeHome home;
    home.write("root/tree/file", std::string(5000, 'x'));
    home.makeFolder("root/tree/empty");
    const auto fileBytes = SafePath::allocated(*SafePath::status(home.path() + "/root/tree/file"));
    // removeEntry takes a name relative to this open folder. The descriptor keeps meaning the same
    // folder even if a path above it changes.
    const int folder = ::open((home.path() + "/root").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(SafePath::removeEntry("tree", folder), fileBytes) << "the directories' own blocks are not counted";
    // A missing entry counts as 0 bytes and is not an error.
    EXPECT_EQ(SafePath::removeEntry("missing", folder), 0u);
    ::close(folder);
    EXPECT_FALSE(std::filesystem::exists(home.path() + "/root/tree"));
}

TEST(SafePath, RemovalNeverFollowsALinkOutOfTheRoot) {
    testing::FakeHome home;
    home.write("outside/keep/file", "precious");
    home.link(home.path() + "/outside/keep", "root/link");          // the last component is a link
    home.link(home.path() + "/outside", "root/away");               // a folder on the way is a link
    home.write("root/sub/gone", "x");
    const std::string root = home.path() + "/root";

    // The text of this path begins with the root, but away leads outside, so nothing is removed
    // and the file checked at the end survives.
    EXPECT_EQ(SafePath::remove(root + "/away/keep", root), 0u);
    EXPECT_EQ(SafePath::remove(root, root), 0u) << "the root itself is never removed";
    SafePath::remove(root + "/link", root);
    // is_symlink looks at the entry itself, where exists would follow it to its target.
    EXPECT_FALSE(std::filesystem::is_symlink(root + "/link")) << "the link goes as a link";
    // An ordinary file does go, which shows that the refusals above are not just a remove that
    // does nothing.
    SafePath::remove(root + "/sub/gone", root);
    EXPECT_FALSE(std::filesystem::exists(root + "/sub/gone"));
    EXPECT_TRUE(std::filesystem::exists(home.path() + "/outside/keep/file"));
}

}  // namespace
}  // namespace kettlemoor
