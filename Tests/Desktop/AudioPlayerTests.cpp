#include "Desktop/Sound/AudioPlayer.hpp"
#include "Platform/LateModule.hpp"
#include "Support/ScopedVariable.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <span>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// FFmpeg is in the build's media module, which this program does not sit beside.
const bool modulesFound = (platform::LateModule::folder = BW_BINARY_DIR "/bin", true);

// A 16-bit mono WAV of n samples that climb by 100.
std::vector<std::uint8_t> wav(int n, std::uint32_t rate) {
    std::vector<std::uint8_t> b;
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { b.push_back(std::uint8_t(v)); b.push_back(std::uint8_t(v >> 8)); };
    for (char c : std::string("RIFF")) b.push_back(std::uint8_t(c));
    u32(36 + 2 * n);
    for (char c : std::string("WAVEfmt ")) b.push_back(std::uint8_t(c));
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    for (char c : std::string("data")) b.push_back(std::uint8_t(c));
    u32(2 * n);
    for (int i = 0; i < n; ++i) u16(std::uint16_t(i * 100));
    return b;
}

}  // namespace

TEST(AudioPlayer, DecodesSoundsFromMemoryAndFromFiles) {
    const auto bytes = wav(22050, 22050);
    const auto pcm = desktop::decodeSound(bytes);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->sampleRate, 22050);
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_DOUBLE_EQ(pcm->duration(), 1.0);
    EXPECT_NEAR(pcm->samples[3], 300.0 / 32768, 1e-6);

    const std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
    EXPECT_FALSE(desktop::decodeSound(junk));
    EXPECT_FALSE(desktop::decodeSound(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 30)));

    const auto dir = std::filesystem::temp_directory_path() / ("audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "one.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::filesystem::create_symlink(dir / "one.wav", dir / "link.wav");
    EXPECT_DOUBLE_EQ(desktop::decodeSoundFile(dir / "one.wav")->duration(), 1.0);
    EXPECT_FALSE(desktop::decodeSoundFile(dir / "link.wav")) << "a link is not followed";
    EXPECT_FALSE(desktop::decodeSoundFile(dir)) << "a folder is no sound";
    // A pipe is refused at once, not waited on for a writer.
    const auto pipe = dir / "pipe.wav";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto fromPipe = std::async(std::launch::async, [&] { return desktop::decodeSoundFile(pipe).has_value(); });
    if (fromPipe.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "a pipe is waited on";
        while (fromPipe.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            if (const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0) ::close(writer);
        }
    }
    EXPECT_FALSE(fromPipe.get()) << "a pipe is no sound";
    std::filesystem::remove_all(dir);
}

TEST(AudioPlayer, ReadsM4AThroughFFmpegAndRefusesACutOffOne) {
    const std::filesystem::path tone = std::filesystem::path(BW_TEST_SOUNDS) / "tone.m4a";
    const auto pcm = desktop::decodeSoundFile(tone);
    ASSERT_TRUE(pcm) << "half a second of a 440 Hz tone in AAC at an eighth of full scale";
    EXPECT_EQ(pcm->sampleRate, 22050);
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_NEAR(pcm->duration(), 0.5, 0.05);
    double energy = 0;
    for (float x : pcm->samples) energy += double(x) * x;
    EXPECT_GT(energy / double(pcm->samples.size()), 0.005) << "the tone is not silence";

    std::ifstream in(tone, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(desktop::decodeSound(bytes)) << "the same bytes from memory";
    // The index of the file's samples comes last: without it nothing can be read.
    EXPECT_FALSE(desktop::decodeSound(std::span(bytes).first(bytes.size() * 2 / 3)));
    EXPECT_FALSE(desktop::decodeSound(std::span(bytes).first(64)));
}

TEST(AudioPlayer, WithoutASoundServerPlayingIsSkippedQuietly) {
    const auto pcm = desktop::decodeSound(wav(2205, 22050));
    ASSERT_TRUE(pcm);
    auto player = desktop::makeAudioPlayer(*pcm);
    ASSERT_TRUE(player);
    EXPECT_NEAR(player->duration(), 0.1, 1e-9);
    // Under the tests no sound server is reachable: the call returns and nothing else happens.
    {
        const testsupport::ScopedVariable server{"PULSE_SERVER", "unix:/nonexistent/socket"};
        player->playFromStart(1.3, 0.5);
        player->playFromStart(1.0, 0.5);
        for (int i = 0; i < 200 && player->isPlaying(); ++i) ::usleep(10'000);
        EXPECT_FALSE(player->isPlaying());
    }
    EXPECT_FALSE(desktop::makeAudioPlayer(desktop::PCM{}));
}
