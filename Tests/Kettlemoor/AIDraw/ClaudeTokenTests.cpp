#include "Kettlemoor/AIDraw/ClaudeToken.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

namespace ClaudeToken = kettlemoor::ClaudeToken;

// Puts a keyring holding one secret in place of the desktop's for the life of the value.
class KeyringWith {
public:
    explicit KeyringWith(std::optional<std::string> secret)
        : previous_(ClaudeToken::setKeyring([secret = std::move(secret), this](std::string_view service, std::string_view account) {
              asked = std::string(service) + "/" + std::string(account);
              return secret;
          })) {}
    ~KeyringWith() { ClaudeToken::setKeyring(std::move(previous_)); }
    KeyringWith(const KeyringWith&) = delete;
    KeyringWith& operator=(const KeyringWith&) = delete;

    std::string asked;

private:
    ClaudeToken::Keyring previous_;
};

}  // namespace

TEST(ClaudeToken, LoadsOnlyANonEmptyUTF8Secret) {
    struct Case {
        std::string name;
        std::optional<std::string> secret;
        std::optional<std::string> token;
    };
    const Case cases[] = {
        {"a token", "sk-ant-oat01-abc", "sk-ant-oat01-abc"},
        {"UTF-8 beyond ASCII", "토큰", "토큰"},
        {"no secret", std::nullopt, std::nullopt},
        {"empty", "", std::nullopt},
        {"not UTF-8", std::string("sk-\xff\xfe"), std::nullopt},
    };
    for (const auto& c : cases) {
        KeyringWith keyring(c.secret);
        EXPECT_EQ(ClaudeToken::load(ClaudeToken::service), c.token) << c.name;
        EXPECT_EQ(keyring.asked, "com.marlo.kettlemoor.claude/setup-token") << c.name;
    }
}
