// Speech and the walkie-talkie's streams on a private sound server whose null sink's monitor is
// the default source (tools/audio-test.sh): what is played is recorded back and measured.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextToSpeech>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Desktop/Sound/Speaker.hpp"
#include "Desktop/Sound/VoiceStreams.hpp"
#include "Kettlemoor/Assistant/Integrations/AssistantVoice.hpp"
#include "Kettlemoor/Social/Voice/VoiceCodec.hpp"
#include "Support/ScopedVariable.hpp"

namespace {

// Whether a stream opened, once its thread has said.
struct Opened {
    std::atomic<int> answer = -1;
    std::function<void(bool)> tell() {
        return [this](bool opened) { answer = opened; };
    }
};

void pumpFor(int milliseconds, const std::function<bool()>& until = {});

// True once the stream said it opened; false when it said it did not, or said nothing in 30 s.
bool waitOpen(const Opened& opened) {
    pumpFor(30000, [&] { return opened.answer >= 0; });
    return opened.answer == 1;
}

// Everything the microphone stream gives while it is open, as samples.
class Recording {
public:
    Recording()
        : recorder_(desktop::VoiceRecorder::open(opened_.tell(), [this](std::string bytes) {
              std::lock_guard lock(mutex_);
              bytes_ += bytes;
          })) {}
    bool open() const { return waitOpen(opened_); }
    // Samples recorded so far.
    std::size_t size() {
        std::lock_guard lock(mutex_);
        return bytes_.size() / 2;
    }
    std::vector<float> stop() {
        recorder_.reset();
        std::lock_guard lock(mutex_);
        return kettlemoor::VoiceCodec::decode(bytes_);
    }

private:
    Opened opened_;
    std::mutex mutex_;
    std::string bytes_;
    std::unique_ptr<desktop::VoiceRecorder> recorder_;
};

double rms(const std::vector<float>& samples) {
    double sum = 0;
    for (float x : samples) sum += double(x) * x;
    return samples.empty() ? 0 : std::sqrt(sum / double(samples.size()));
}

// The frequency of a steady tone from its rising zero crossings over the loud part.
double frequency(const std::vector<float>& samples) {
    std::size_t first = 0, last = 0, crossings = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] < 0 && samples[i] >= 0 && std::abs(samples[i] - samples[i - 1]) > 0.01) {
            if (crossings == 0) first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return double(crossings - 1) * kettlemoor::VoiceCodec::sampleRate / double(last - first);
}

void pumpFor(int milliseconds, const std::function<bool()>& until) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds && !(until && until())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("BW_AUDIO_TEST")) GTEST_SKIP() << "needs the private sound server of tools/audio-test.sh";
    }
    int argc = 1;
    char name[8] = "audio";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

TEST_F(Audio, TheAssistantsKoreanVoiceIsHeard) {
    auto speaker = desktop::makeSpeaker();
    desktop::Speaker& engine = *speaker;
    kettlemoor::AssistantVoice voice(std::move(speaker));
    Recording recording;
    ASSERT_TRUE(recording.open());
    voice.speak("안녕하세요, 오늘도 힘내요");  // said while the service is still being reached
    pumpFor(60000, [&] { return engine.problem() || engine.locales(); });
    ASSERT_FALSE(engine.problem()) << *engine.problem();
    ASSERT_TRUE(voice.koreanVoice()) << "speech-dispatcher with espeak-ng has a Korean voice";
    EXPECT_FALSE(voice.whySilent());

    pumpFor(60000, [&] { return engine.speaking(); });
    EXPECT_TRUE(engine.speaking()) << "the line began";
    pumpFor(60000, [&] { return !engine.speaking(); });
    EXPECT_FALSE(engine.speaking()) << "the line ended";
    pumpFor(300);  // short wait: the tail of the line reaches the recording
    const auto heard = recording.stop();
    EXPECT_GT(heard.size(), std::size_t(kettlemoor::VoiceCodec::sampleRate)) << "a second or more recorded";
    EXPECT_GT(rms(heard), 0.02) << "the line was spoken, not silence";
}

TEST_F(Audio, TheWalkieTalkiesStreamsCarryATone) {
    Recording recording;
    ASSERT_TRUE(recording.open());
    Opened opened;
    auto speaker = desktop::VoiceSpeaker::open(opened.tell());
    ASSERT_TRUE(waitOpen(opened));
    std::vector<float> tone(kettlemoor::VoiceCodec::sampleRate / 2);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.25 * std::sin(2 * std::numbers::pi * 440 * double(i) / kettlemoor::VoiceCodec::sampleRate));
    speaker->play(tone);
    EXPECT_LE(speaker->held(), desktop::VoiceSpeaker::mostHeld);
    // The private server's null sink hands its monitor's sound over in blocks of up to two seconds:
    // two seconds recorded hold the half second played.
    pumpFor(30000, [&] { return recording.size() >= 2 * kettlemoor::VoiceCodec::sampleRate; });
    speaker.reset();
    const auto heard = recording.stop();
    EXPECT_GT(rms(heard), 0.05);
    EXPECT_NEAR(frequency(heard), 440, 10);
}

TEST_F(Audio, ThePlaybackStreamHoldsAtMostASecond) {
    Opened opened;
    auto speaker = desktop::VoiceSpeaker::open(opened.tell());
    ASSERT_TRUE(waitOpen(opened));
    const std::vector<float> flood(desktop::VoiceSpeaker::mostHeld * 5, 0.1f);
    for (int i = 0; i < 4; ++i) speaker->play(flood);
    EXPECT_LE(speaker->held(), desktop::VoiceSpeaker::mostHeld);
    EXPECT_TRUE(speaker->running());
}

// A speech service that takes the connection and never answers: the program's thread goes on, the
// speaker says so once its time is up, and it ends without waiting for the service.
TEST(Speech, AServiceThatDoesNotAnswerHoldsNothingUp) {
    int argc = 1;
    char name[8] = "speech";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
    if (!QTextToSpeech::availableEngines().contains(QStringLiteral("speechd")))
        GTEST_SKIP() << "needs Qt's speech-dispatcher plugin";

    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("speechd.sock")).toStdString();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    const testsupport::ScopedVariable speechAddress("SPEECHD_ADDRESS", ("unix_socket:" + path).c_str());

    {
        // Given an hour to answer: a speaker that waited for the answer, to speak or to end, would
        // not come back.
        kettlemoor::AssistantVoice voice(desktop::makeSpeaker(std::chrono::hours(1)));
        voice.speak("안녕하세요");
        EXPECT_FALSE(voice.whySilent()) << "still being reached";
        voice.speak("조용");
    }
    {
        kettlemoor::AssistantVoice voice(desktop::makeSpeaker(std::chrono::seconds(2)));
        voice.speak("안녕하세요");
        EXPECT_FALSE(voice.whySilent()) << "still being reached";
        pumpFor(60000, [&] { return voice.whySilent().has_value(); });
        ASSERT_TRUE(voice.whySilent());
        EXPECT_NE(voice.whySilent()->find("did not answer within 2 seconds"), std::string::npos) << *voice.whySilent();
        voice.speak("조용");
    }
    ::close(listener);
}

}  // namespace
