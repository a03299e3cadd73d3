/*
 * Runs the argument parsing, the room code source and the relay address rule of SocialQAOptions
 * over tables of cases. Argument lists go through read, whose result is either compared field by
 * field or asked whether it names a script. The room code test works on real files instead, in a
 * folder of its own under the temporary directory that it removes at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Kettlemoor/App/SocialQA/SocialQAOptions.hpp"

using namespace kettlemoor;

TEST(SocialQAOptions, ReadsEachValueAfterTheFirstOccurrenceOfItsOption) {
    struct Case {
        std::vector<std::string> arguments;
        SocialQAOptions expected;
    };
    // Each row spells out all six fields, so a value that lands in the wrong field fails the row
    // as surely as one that is missing.
    const std::vector<Case> cases{
        {{"Kettlemoor", "--qa-defaults", "qa.a", "--qa-host", "/tmp/code", "--qa-pair-only"},
         {.host = "/tmp/code", .join = {}, .pairOnly = true, .relay = {}, .meet = {}, .first = false}},
        {{"Kettlemoor", "--qa-join", "/tmp/one", "--qa-join", "/tmp/two"},
         {.host = {}, .join = "/tmp/one", .pairOnly = false, .relay = {}, .meet = {}, .first = false}},
        // An option given last has no value.
        {{"Kettlemoor", "--qa-defaults", "qa.a", "--qa-host"},
         {.host = {}, .join = {}, .pairOnly = false, .relay = {}, .meet = {}, .first = false}},
        {{"Kettlemoor", "--qa-relay", "https://relay.test/api", "--qa-meet", "ABCD-1234", "--qa-first"},
         {.host = {}, .join = {}, .pairOnly = false, .relay = "https://relay.test/api", .meet = "ABCD-1234", .first = true}},
        // The options are independent: host, join and meet in one copy.
        {{"Kettlemoor", "--qa-host", "h", "--qa-join", "j", "--qa-meet", "m"},
         {.host = "h", .join = "j", .pairOnly = false, .relay = {}, .meet = "m", .first = false}},
    };
    for (const auto& c : cases) {
        const auto read = SocialQAOptions::read(Arguments(c.arguments));
        const auto& e = c.expected;
        // Names the row by its last argument, since the six expectations below do not say which
        // row they belong to.
        SCOPED_TRACE(c.arguments.back());
        EXPECT_EQ(read.host, e.host);
        EXPECT_EQ(read.join, e.join);
        EXPECT_EQ(read.pairOnly, e.pairOnly);
        EXPECT_EQ(read.relay, e.relay);
        EXPECT_EQ(read.meet, e.meet);
        EXPECT_EQ(read.first, e.first);
    }
}

TEST(SocialQAOptions, AScriptIsNamedOnlyByAHostAJoinOrARelayWithARoom) {
    struct Case {
        std::vector<std::string> arguments;
        bool named;
    };
    // A relay without a room and a room without a relay both stay false; only the two together
    // name a script. A host option with no value after it counts as absent.
    const std::vector<Case> cases{
        {{"Kettlemoor", "--qa-defaults", "qa.a"}, false},
        {{"Kettlemoor", "--qa-defaults", "qa.a", "--qa-pair-only", "--qa-first", "--qa-drift-block", "2"}, false},
        {{"Kettlemoor", "--qa-defaults", "qa.a", "--qa-host"}, false},
        {{"Kettlemoor", "--qa-defaults", "qa.a", "--qa-relay", "https://relay.test"}, false},
        {{"Kettlemoor", "--qa-defaults", "qa.a", "--qa-meet", "-"}, false},
        {{"Kettlemoor", "--qa-defaults", "qa.a", "--qa-host", "/tmp/code"}, true},
        {{"Kettlemoor", "--qa-defaults", "qa.a", "--qa-join", "/tmp/code"}, true},
        {{"Kettlemoor", "--qa-defaults", "qa.a", "--qa-relay", "https://relay.test", "--qa-meet", "-"}, true},
    };
    for (const auto& c : cases) {
        // The message needs at least two arguments in a row: size() is unsigned, so size() - 2
        // would wrap around for a single one.
        EXPECT_EQ(SocialQAOptions::read(Arguments(c.arguments)).namesAScript(), c.named)
            << c.arguments[c.arguments.size() - 2] << " " << c.arguments.back();
    }
}

TEST(SocialQAOptions, TheRoomCodeComesOnlyFromStandardInputOrAPrivateFile) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("qa-meet-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto write = [&](const char* name, std::filesystem::perms mode) {
        const auto path = folder / name;
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the mode changes and the path is read.
        std::ofstream(path) << "ABCD-EFGH-JKMN\n";
        std::filesystem::permissions(path, mode);
        return path.string();
    };
    using P = std::filesystem::perms;
    const auto privateFile = write("private", P::owner_read | P::owner_write);
    const auto readable = write("readable", P::owner_read | P::owner_write | P::group_read | P::others_read);
    std::filesystem::create_symlink(privateFile, folder / "link");
    struct Case {
        std::string source, input;
        std::optional<std::string> code;
    };
    // The first two files differ only in the read bits for group and others, so those bits decide
    // the refusal. The link leads to the file accepted in the first row, so it is refused for
    // being a link. From standard input only the first line counts, with its outer spaces removed.
    const Case cases[] = {
        {privateFile, "", "ABCD-EFGH-JKMN"},
        {readable, "", std::nullopt},
        {(folder / "link").string(), "", std::nullopt},
        {(folder / "missing").string(), "", std::nullopt},
        {folder.string(), "", std::nullopt},
        {"-", "  QRST-UVWX-YZ23 \nmore", "QRST-UVWX-YZ23"},
        {"-", "\n", std::nullopt},
    };
    for (const auto& c : cases) {
        std::istringstream input(c.input);
        const auto read = SocialQAOptions::meetCode(c.source, input);
        EXPECT_EQ(read.code, c.code) << c.source;
        // A reason for refusal is present exactly when there is no code, so a caller may test
        // either one.
        EXPECT_EQ(read.refused.empty(), c.code.has_value()) << c.source;
    }
    std::filesystem::remove_all(folder);
}

TEST(SocialQAOptions, TheRelayMustBeAnHttpsAddress) {
    // The scheme is compared without regard to case, and a bare scheme with no host after it is
    // refused.
    const std::pair<const char*, bool> cases[] = {
        {"https://relay.test/api", true}, {"HTTPS://Relay.Test/api", true}, {"http://relay.test/api", false},
        {"ftp://relay.test", false},      {"relay.test/api", false},        {"https://", false},
        {"", false},
    };
    for (const auto& [url, accepted] : cases) EXPECT_EQ(SocialQAOptions::relayAccepted(url), accepted) << url;
}
