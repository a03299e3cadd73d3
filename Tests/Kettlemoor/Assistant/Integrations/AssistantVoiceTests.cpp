#include "Kettlemoor/Assistant/Integrations/AssistantVoice.hpp"

#include <gtest/gtest.h>

namespace kettlemoor {
namespace {

struct SpeakerScript : desktop::Speaker {
    std::optional<std::string> down;
    std::vector<std::string> voices;
    std::vector<std::pair<std::string, std::string>> spoken;

    std::optional<std::string> problem() const override { return down; }
    std::vector<std::string> locales() const override { return voices; }
    void speak(const std::string& text, const std::string& locale) override { spoken.emplace_back(text, locale); }
    bool speaking() const override { return false; }
};

}  // namespace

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

    speaker.voices = {"en_US", "ko_KR"};
    voice.speak("안녕하세요");
    ASSERT_EQ(speaker.spoken.size(), 1u);
    EXPECT_EQ(speaker.spoken[0], (std::pair<std::string, std::string>("안녕하세요", "ko_KR")));
    EXPECT_FALSE(voice.whySilent());

    speaker.voices = {"en_US"};
    voice.speak("조용");
    EXPECT_EQ(speaker.spoken.size(), 1u) << "no Korean voice: nothing is spoken";
    ASSERT_TRUE(voice.whySilent());
    EXPECT_NE(voice.whySilent()->find("한국어 음성이 없어요"), std::string::npos);

    speaker.voices = {"ko_KR"};
    speaker.down = "Connection to speech-dispatcher failed";
    voice.speak("조용");
    EXPECT_EQ(speaker.spoken.size(), 1u) << "a silent service is not asked to speak";
    ASSERT_TRUE(voice.whySilent());
    EXPECT_NE(voice.whySilent()->find("Connection to speech-dispatcher failed"), std::string::npos);
}

}  // namespace kettlemoor
