#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Kettlemoor/AIDraw/FakePrograms.hpp"
#include "Kettlemoor/Assistant/Engines/BYOEngine.hpp"
#include "Kettlemoor/Assistant/Nudges/NudgeWriter.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"

namespace kettlemoor {
namespace {

const tessel::Persona polite{"콩떡", tessel::PersonaStyle::polite, {}};
const std::string setLine = "배터리가 8% 남았어요. 충전기를 꽂아 주세요.";

std::string read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// What of the AI's reply may be said: a tidied line that keeps the set line's numbers.
TEST(NudgeWriter, OnlyATidyLineThatKeepsTheNumbersIsSaid) {
    struct Case {
        const char* reply;
        std::optional<std::string> said;
    };
    const Case cases[] = {
        {"배터리가 8%뿐이에요. 얼른 충전해 주세요!", "배터리가 8%뿐이에요. 얼른 충전해 주세요!"},
        {"\"배터리가 8%뿐이에요. 얼른 충전해 주세요!\"", "배터리가 8%뿐이에요. 얼른 충전해 주세요!"},
        {"**배터리가 8%뿐이에요.** 얼른 충전해 주세요! 🔋", "배터리가 8%뿐이에요. 얼른 충전해 주세요!"},
        {"배터리가 얼마 안 남았어요. 충전해 주세요.", std::nullopt},
        {"배터리가 18%예요. 충전해 주세요.", std::nullopt},
        {"  \n ", std::nullopt},
        {"충전 충전 충전 충전 충전 충전 8%", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(NudgeWriter::line(c.reply, setLine, polite), c.said) << c.reply;
}

// The AI hears who speaks, in which speech level, what happened (the set line) and the user's
// language, as the chat's prompt names it.
TEST(NudgeWriter, ThePromptTellsTheHappeningInTheUsersLanguage) {
    for (const auto language : {tessel::Language::korean, tessel::Language::english}) {
        const std::string instructions = NudgeWriter::instructions(polite, language);
        EXPECT_TRUE(instructions.starts_with("너는 '콩떡'이야.")) << instructions;
        EXPECT_NE(instructions.find(tessel::rule(polite.style)), std::string::npos);
        EXPECT_TRUE(instructions.ends_with("\n" + AssistantPrompt::languageRule(language))) << instructions;
        const std::string prompt = NudgeWriter::prompt(setLine, 1'767'000'000, language);
        EXPECT_NE(prompt.find("[알릴 일] (정해 둔 대사)\n" + setLine + "\n\n" + AssistantPrompt::languageBlock(language)),
                  std::string::npos)
            << prompt;
    }
}

// Through the user's own program, as the centre asks it: its line comes back; a program that
// fails, or is still writing at the time limit, gives none, and the set line is said.
TEST(NudgeWriter, TheUsersProgramWritesTheLineAndFailureOrSlownessGivesNone) {
    const test::FakePrograms fakes;
    const auto heard = fakes.folder() / "heard";
    struct Case {
        const char* name;
        std::string body;
        std::optional<std::string> said;
    };
    const Case cases[] = {
        {"answers", "cat > '" + heard.string() + "'\necho '충전기 어디 있어요? 배터리가 8%예요.'\n",
         "충전기 어디 있어요? 배터리가 8%예요."},
        {"fails", "echo 'no credit' >&2\nexit 1\n", std::nullopt},
        {"too slow", "exec sleep 30\n", std::nullopt},
    };
    for (const auto& c : cases) {
        BYOEngine engine(BYOProvider::claude, BYOSettings::Method::cli, "model");
        engine.program = fakes.script(std::string("claude ") + c.name, c.body).string();
        engine.timeout = 1;
        const auto ask = [&engine](const std::string& instructions, const std::string& prompt) {
            return engine.reply(instructions, prompt);
        };
        EXPECT_EQ(NudgeWriter::write(ask, polite, tessel::Language::english, setLine, 1'767'000'000), c.said) << c.name;
    }
    const std::string prompt = read(heard);
    EXPECT_NE(prompt.find(setLine), std::string::npos) << prompt;
    EXPECT_NE(prompt.find(AssistantPrompt::languageBlock(tessel::Language::english)), std::string::npos) << prompt;
}

}  // namespace
}  // namespace kettlemoor
