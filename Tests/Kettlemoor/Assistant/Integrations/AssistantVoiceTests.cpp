/*
 * Runs AssistantVoice against a scripted desktop speaker and checks which locale it picks, what it
 * speaks and what reason it gives for silence. The voice owns the speaker, so the tests keep a
 * reference and change the script between calls. The speaker has three states: locales known, a
 * problem reported, or neither while the service is still being reached. In the last state a line
 * waits until answer() runs the stored callbacks.
 */
#include "Kettlemoor/Assistant/Integrations/AssistantVoice.hpp"

#include <functional>
#include <utility>

#include <gtest/gtest.h>

namespace kettlemoor {
namespace {

struct SpeakerScript : desktop::Speaker {
    std::optional<std::string> down;
    std::optional<std::vector<std::string>> voices;  // none: the service is still being reached
    std::vector<std::pair<std::string, std::string>> spoken;
    std::vector<std::function<void()>> waiting;

    std::optional<std::string> problem() const override { return down; }
    std::optional<std::vector<std::string>> locales() const override { return voices; }
    void whenAnswered(std::function<void()> then) override { waiting.push_back(std::move(then)); }
    void speak(const std::string& text, const std::string& locale) override { spoken.emplace_back(text, locale); }
    bool speaking() const override { return false; }

    // Sets both results before running the callbacks, so a callback that asks locales() or
    // problem() sees the new state.
    void answer(std::optional<std::vector<std::string>> found, std::optional<std::string> failure = std::nullopt) {
        voices = std::move(found);
        down = std::move(failure);
        // The exchange empties the list first. A callback may then register a new wait without
        // disturbing this loop, and a second answer does not run old callbacks again.
        for (auto& then : std::exchange(waiting, {})) then();
    }
};

}  // namespace

// An exact ko_KR wins even when plain "ko" stands before it in the list. Without it, list order
// decides, so "ko" is taken ahead of ko_KP.
TEST(AssistantVoice, TheKoreanVoiceIsKoKRElseTheFirstKoreanLocale) {
    const struct {
        std::vector<std::string> locales;
        std::optional<std::string> chosen;
    } cases[] = {
        {{"en_US", "ko", "ko_KR"}, "ko_KR"},
        {{"en_US", "ko", "ko_KP"}, "ko"},
        {{"en_US", "de_DE"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(AssistantVoice::koreanVoice(c.locales), c.chosen) << c.locales.size();
}

TEST(AssistantVoice, SpeaksInTheKoreanVoiceAndSaysWhyWhenItCannot) {
    auto owned = std::make_unique<SpeakerScript>();
    SpeakerScript& speaker = *owned;
    AssistantVoice voice(std::move(owned));

    speaker.voices = std::vector<std::string>{"en_US", "ko_KR"};
    voice.speak("안녕하세요");
    ASSERT_EQ(speaker.spoken.size(), 1u);
    EXPECT_EQ(speaker.spoken[0], (std::pair<std::string, std::string>("안녕하세요", "ko_KR")));
    EXPECT_FALSE(voice.whySilent());

    // Changing the list after a spoken line shows that the locales are read again at the next
    // speak().
    speaker.voices = std::vector<std::string>{"en_US"};
    voice.speak("조용");
    EXPECT_EQ(speaker.spoken.size(), 1u) << "no Korean voice: nothing is spoken";
    ASSERT_TRUE(voice.whySilent());
    EXPECT_NE(voice.whySilent()->find("한국어 음성이 없어요"), std::string::npos);

    // The Korean voice is back, so the reported problem is the one reason left for silence.
    speaker.voices = std::vector<std::string>{"ko_KR"};
    speaker.down = "Connection to speech-dispatcher failed";
    voice.speak("조용");
    EXPECT_EQ(speaker.spoken.size(), 1u) << "a silent service is not asked to speak";
    ASSERT_TRUE(voice.whySilent());
    EXPECT_NE(voice.whySilent()->find("Connection to speech-dispatcher failed"), std::string::npos);
}

TEST(AssistantVoice, TheLatestLineSaidWhileTheServiceIsReachedIsSpokenOnceItAnswers) {
    auto owned = std::make_unique<SpeakerScript>();
    SpeakerScript& speaker = *owned;
    AssistantVoice voice(std::move(owned));

    voice.speak("첫 줄");
    voice.speak("둘째 줄");
    EXPECT_TRUE(speaker.spoken.empty()) << "nothing is spoken before the service answers";
    EXPECT_FALSE(voice.whySilent()) << "a service still being reached is not a fault yet";
    ASSERT_EQ(speaker.waiting.size(), 1u) << "one wait, whatever the number of lines";
    speaker.answer(std::vector<std::string>{"ko_KR"});
    ASSERT_EQ(speaker.spoken.size(), 1u);
    EXPECT_EQ(speaker.spoken[0].first, "둘째 줄") << "a newer line replaces the waiting one";

    // Back to the state of being reached. The earlier answer() emptied the wait list, so this line
    // must register a new wait.
    speaker.voices.reset();
    voice.speak("셋째 줄");
    speaker.answer(std::nullopt, "speech-dispatcher did not answer within 20 seconds");
    EXPECT_EQ(speaker.spoken.size(), 1u) << "a service that did not answer in time speaks nothing";
    ASSERT_TRUE(voice.whySilent());
    EXPECT_NE(voice.whySilent()->find("did not answer"), std::string::npos);
}

}  // namespace kettlemoor
