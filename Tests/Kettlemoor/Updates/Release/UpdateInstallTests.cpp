/*
 * Checks the planning step of an install: the names it picks for the old and the new bundle, and
 * two refusals it makes before any file is moved. Both tests build a real bundle in a temporary
 * folder, and planning itself creates nothing there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"
#include "Kettlemoor/Updates/Release/UpdateInstall.hpp"
#include "Kettlemoor/Updates/Release/ManifestTestSupport.hpp"

using namespace kettlemoor;
using updatetest::makeBundle;
using updatetest::TemporaryFolder;

TEST(UpdateInstallPlan, NamesTwoHiddenSiblingsWithOneTag) {
    const TemporaryFolder folder;
    const auto bundle = makeBundle(folder, "Kettlemoor.app");
    const auto swap = UpdateInstall::plan(bundle);
    EXPECT_EQ(swap.target, bundle);
    const std::string parked = swap.parked.filename().string();
    const std::string staged = swap.staged.filename().string();
    // ".Kettlemoor-old-" is 16 characters long, so substr(16, 8) below takes just the tag. The
    // size is asserted first because substr throws on a name shorter than its start.
    ASSERT_EQ(parked.size(), std::string(".Kettlemoor-old-1A2B3C4D.app").size()) << parked;
    EXPECT_TRUE(parked.starts_with(".Kettlemoor-old-") && parked.ends_with(".app")) << parked;
    const std::string tag = parked.substr(16, 8);
    EXPECT_EQ(staged, ".Kettlemoor-new-" + tag + ".app");
    EXPECT_EQ(tag.find_first_not_of("0123456789ABCDEF"), std::string::npos) << tag;
    EXPECT_EQ(swap.parked.parent_path(), folder.path());
    EXPECT_FALSE(std::filesystem::exists(swap.parked) || std::filesystem::exists(swap.staged));
}

TEST(UpdateInstallPlan, RefusesABareExecutableAndAFolderItCannotWrite) {
    const TemporaryFolder folder;
    folder.write("Kettlemoor", "");
    const auto failure = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const UpdateError& error) {
            return std::optional(error.code());
        }
        return std::optional<UpdateError::Code>();
    };
    EXPECT_EQ(failure([&] { UpdateInstall::plan(folder.path() / "Kettlemoor"); }), UpdateError::notBundled);
    const auto bundle = makeBundle(folder, "kettlemoor");
    // The second argument answers whether the folder can be written, so the refusal does not
    // depend on the permissions of the account running the test.
    EXPECT_EQ(failure([&] { UpdateInstall::plan(bundle, [](const auto&) { return false; }); }), UpdateError::notWritable);
}
