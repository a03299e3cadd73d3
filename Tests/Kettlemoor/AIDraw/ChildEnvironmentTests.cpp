/*
 * Passes one crowded process environment through the filter for each of three helper programs and
 * compares the complete result, so a leaked variable fails the test just as a lost one does.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/AIDraw/ChildEnvironment.hpp"

namespace kettlemoor {

TEST(ChildEnvironment, EachProgramGetsTheCommonNamesAndItsOwnOnly) {
    const ChildEnvironment::Environment process{
        {"HOME", "/home/u"},           {"LANG", "ko_KR.UTF-8"},        {"LC_ALL", "ko_KR.UTF-8"},
        {"TMPDIR", "/tmp/u"},          {"HTTPS_PROXY", "http://p:8080"}, {"CLAUDE_CONFIG_DIR", "/c"},
        {"NODE_EXTRA_CA_CERTS", "/ca"}, {"CODEX_HOME", "/x"},           {"SSL_CERT_FILE", "/ssl"},
        {"TESSEL_BRIDGE_TOKEN", "t"},  {"OPENAI_API_KEY", "sk"},       {"GEMINI_API_KEY", "g"},
        {"SSH_AUTH_SOCK", "/s"},       {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/b"},
    };
    // The process has no PATH, so the default system folders close the list. /p appears twice,
    // once for the program's folder as given and once as resolved; duplicates are kept.
    const std::map<std::string, std::string> common{
        {"HOME", "/home/u"}, {"LANG", "ko_KR.UTF-8"}, {"LC_ALL", "ko_KR.UTF-8"}, {"TMPDIR", "/tmp/u"},
        {"HTTPS_PROXY", "http://p:8080"}, {"PATH", "/p:/p:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin"},
    };
    struct Case {
        const char* program;
        std::span<const std::string_view> own;
        std::map<std::string, std::string> extra;
    };
    const Case cases[] = {
        {"claude", ChildEnvironment::claude, {{"CLAUDE_CONFIG_DIR", "/c"}, {"NODE_EXTRA_CA_CERTS", "/ca"}}},
        {"codex", ChildEnvironment::codex, {{"CODEX_HOME", "/x"}, {"SSL_CERT_FILE", "/ssl"}}},
        {"gemini", ChildEnvironment::gemini, {{"NODE_EXTRA_CA_CERTS", "/ca"}}},
    };
    for (const auto& c : cases) {
        // NODE_EXTRA_CA_CERTS reaches claude and gemini but not codex, while SSL_CERT_FILE reaches
        // codex alone.
        auto expected = common;
        expected.insert(c.extra.begin(), c.extra.end());
        EXPECT_EQ(ChildEnvironment::forProgram(process, c.own, std::string("/p/") + c.program), expected) << c.program;
    }
}

}  // namespace kettlemoor
