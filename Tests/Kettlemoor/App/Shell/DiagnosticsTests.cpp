/*
 * Checks the text of a problem report, the masking of private details in it, and the mail link
 * that carries it. Most tests start from facts(), change a few fields and compare the report.
 * Redact::scrub() is tested alone with a table of cases, then once more through a report, to show
 * that the finished text is masked too.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/App/Shell/ProblemReport.hpp"
#include "Platform/PercentEncoding.hpp"
#include "TesselCore/Text/Text.hpp"

using namespace kettlemoor;

namespace {

// A plain baseline: no own AI, failure, integration, update or skipped pack is filled in, so its
// report ends with the engine line.
Diagnostics::Facts facts() {
    Diagnostics::Facts f;
    f.version = "3.8.1";
    f.build = "12";
    f.system = "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)";
    f.chip = "Test CPU";
    f.language = "ko_KR.UTF-8";
    f.character = "dog";
    f.home = "/home/me";
    return f;
}

}  // namespace

TEST(Diagnostics, ReportTellsTheLinesInOrderAndLeavesOutWhatIsNotSet) {
    auto f = facts();
    // Comparing the whole text fixes the order of the lines, and also that none follows the engine
    // and no line break closes the report.
    EXPECT_EQ(Diagnostics::report(f),
              "app: Bramblewick 3.8.1 (12) direct\n"
              "Linux: Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)\n"
              "chip: Test CPU\n"
              "language: ko_KR.UTF-8\n"
              "character: dog\n"
              "engine: template");
    // Two kinds of gaps: a missing build or language keeps its place and shows as "-", while the
    // lines after the engine are left out altogether when unset.
    f.build.reset();
    f.language.reset();
    f.character = "original";
    f.characterID = "nubbinpom";
    f.aiFailure = "timeout";
    f.integration = "calendar off";
    f.update = "checking";
    // Each skipped pack gets a line of its own, in the order given.
    f.packSkipped = {"pack-a: bad", "pack-b: worse"};
    EXPECT_EQ(Diagnostics::report(f),
              "app: Bramblewick 3.8.1 (-) direct\n"
              "Linux: Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)\n"
              "chip: Test CPU\n"
              "language: -\n"
              "character: original nubbinpom\n"
              "engine: template\n"
              "ai failure: timeout\n"
              "integration: calendar off\n"
              "update: checking\n"
              "pack skipped: pack-a: bad\n"
              "pack skipped: pack-b: worse");
}

TEST(Diagnostics, EngineLineNamesTheAIInUse) {
    struct Case { std::optional<Diagnostics::OwnAI> ownAI; bool onDevice; std::string line; };
    // The user's own AI goes before the one on the device: the third case has both and names
    // claude. The template is named only when there is neither.
    const Case cases[] = {
        {std::nullopt, false, "engine: template"},
        {std::nullopt, true, "engine: onDevice"},
        {Diagnostics::OwnAI{"claude", "cli", "claude-sonnet"}, true, "engine: claude cli claude-sonnet"},
        {Diagnostics::OwnAI{"gemini", "apiKey", "gemini-pro"}, false, "engine: gemini apiKey gemini-pro"},
    };
    for (const auto& c : cases) {
        auto f = facts();
        f.ownAI = c.ownAI;
        f.onDeviceUsable = c.onDevice;
        // The line break in front ties the match to the start of a line.
        EXPECT_NE(Diagnostics::report(f).find("\n" + c.line), std::string::npos) << c.line;
    }
}

TEST(Redact, MasksSecretsAndThePersonalFolderAnywhere) {
    struct Case { std::string name, text, topic, home, scrubbed; };
    // An empty topic or home means there is nothing of that kind to mask. A home of "/" is left
    // alone, since replacing it would turn each slash into "~". A topic of five letters is masked
    // only as a whole word, and a hyphen counts as part of the word: "abcde-1" stays while
    // "abcde." is masked. At six letters it is masked inside other words too. The bearer case
    // stops at the line break, so the next line survives.
    const Case cases[] = {
        {"home folder", "at /home/me/x and /home/me", "", "/home/me", "at ~/x and ~"},
        {"one-letter home", "/ stays", "", "/", "/ stays"},
        {"five-letter topic masked where it stands alone", "topic abcde: xabcde abcde-1 abcde.", "abcde", "",
         "topic •••: xabcde abcde-1 •••."},
        {"one-letter topic", "a cat at /a/", "a", "", "••• cat at /•••/"},
        {"six-letter topic masked everywhere", "abcdef and xabcdefx", "abcdef", "", "••• and x•••x"},
        {"openai key", "key sk-abc_DEF-12 end", "", "", "key ••• end"},
        {"short openai-like text stays", "sk-abc", "", "", "sk-abc"},
        {"google key", "AIzaSyA12345-_x", "", "", "•••"},
        {"bearer any case", "Authorization: BeArEr abc.DEF~+/=-1\nnext", "", "", "Authorization: •••\nnext"},
        {"e-mail", "from me.you+x@mail.example.co.kr!", "", "", "from •••!"},
    };
    for (const auto& c : cases) EXPECT_EQ(Redact::scrub(c.text, c.topic, c.home), c.scrubbed) << c.name;
}

TEST(Diagnostics, TheReportIsScrubbedAsAWhole) {
    auto f = facts();
    f.pushTopic = "secret-topic";
    // Puts an e-mail address, the home folder and the topic into one field, so all three rules
    // have to work on the same line of the report.
    f.aiFailure = "401 for me@example.com at /home/me/.config via secret-topic";
    const auto report = Diagnostics::report(f);
    EXPECT_NE(report.find("ai failure: 401 for ••• at ~/.config via •••"), std::string::npos) << report;
}

TEST(Diagnostics, MailLinkCarriesTheStartOfTheReportFullyEncoded) {
    const std::string report = std::string(3990, 'a') + "끝 줄\n";  // 4,000 characters
    const std::string url = Diagnostics::mailURL(report);
    const std::string subject = "subject=" + platform::percentEncoded("브램블윅 문제 보내기");
    // Only 1,500 of the report's letters arrive, after a prompt and a dividing line, so the Korean
    // words at its end are cut off. Subject and body are encoded one by one, which leaves the "&"
    // between them as a real separator.
    const std::string body = "body=" + platform::percentEncoded("어떤 문제인지 적어 주세요:\n\n\n---\n" + std::string(1500, 'a'));
    EXPECT_EQ(url, "mailto:" + std::string(Diagnostics::supportAddress) + "?" + subject + "&" + body);
}
