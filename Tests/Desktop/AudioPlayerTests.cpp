/*
 * Feeds desktop::decodeSound and decodeSoundFile with WAV and MP3 bytes built here and with
 * tone.m4a from the test sounds, then checks the rate, channels, length and samples that come
 * back, or that the input is refused. Several tests decode the same bytes both from memory and
 * from a file, since the two ways in must agree. One test goes on from the decoded PCM to
 * makeAudioPlayer and checks that playing ends by itself where no sound server answers. The folder
 * for late modules is set while the program's statics are initialised, so it is in place before
 * gtest runs the first test.
 */
#include "Desktop/Sound/AudioPlayer.hpp"
#include "Platform/LateModule.hpp"
#include "Support/InputGrowth.hpp"
#include "Support/ScopedVariable.hpp"
#include "Support/TempFolder.hpp"

#include <algorithm>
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
    // Both helpers write the least significant byte first, the byte order of RIFF numbers,
    // whatever the machine's own order is.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i))); };
    auto u16 = [&](std::uint16_t v) { b.push_back(std::uint8_t(v)); b.push_back(std::uint8_t(v >> 8)); };
    for (char c : std::string("RIFF")) b.push_back(std::uint8_t(c));
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's header and 2 for each sample. The header before the samples is thus 44 bytes
    // long.
    u32(36 + 2 * n);
    for (char c : std::string("WAVEfmt ")) b.push_back(std::uint8_t(c));
    // A format chunk of 16 bytes: PCM, one channel, the rate, the bytes per second (two per
    // sample), the bytes per sample frame and the bits per sample. The bytes per second must
    // follow the rate, or the header contradicts itself.
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    for (char c : std::string("data")) b.push_back(std::uint8_t(c));
    u32(2 * n);
    // The climb holds up to sample 327 (32,700). Sample 328 is 32,800, which reads back as the
    // signed value -32,736, so longer sounds are a sawtooth.
    for (int i = 0; i < n; ++i) u16(std::uint16_t(i * 100));
    return b;
}

// An MPEG-1 Layer III stream of `frames` silent mono frames at 44.1 kHz and 128 kbit/s (417 bytes
// and 1,152 samples each), after a first frame that holds a Xing header claiming `claimed` frames.
std::vector<std::uint8_t> mp3(int frames, std::uint32_t claimed) {
    // 144 * 128,000 / 44,100 is 417.96, and a frame without padding has the whole part of it.
    constexpr std::size_t frameBytes = 417;
    std::vector<std::uint8_t> b;
    // The loop runs frames + 1 times, because frame 0 carries the tag and comes on top of the
    // silent ones.
    for (int k = 0; k <= frames; ++k) {
        const std::size_t at = b.size();
        // resize fills the new bytes with zeros, so whatever is not written below is zero side
        // information and zero data, which is silence.
        b.resize(at + frameBytes);
        const std::uint8_t header[] = {0xff, 0xfb, 0x90, 0xc0};
        std::copy(std::begin(header), std::end(header), b.begin() + std::ptrdiff_t(at));
        if (k > 0) continue;
        // After the header and 17 bytes of side information: the tag, its flags (a frame count
        // follows) and the count.
        const std::uint8_t xing[] = {'X', 'i', 'n', 'g', 0, 0, 0, 1,
                                     std::uint8_t(claimed >> 24), std::uint8_t(claimed >> 16), std::uint8_t(claimed >> 8), std::uint8_t(claimed)};
        // 21 is the 4 header bytes and the 17 bytes of side information of a mono frame. At
        // another offset the tag would not be found.
        std::copy(std::begin(xing), std::end(xing), b.begin() + std::ptrdiff_t(at + 21));
    }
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
    // Sample 3 holds 300, and 16-bit full scale is 32,768, so about 0.00916 is expected.
    EXPECT_NEAR(pcm->samples[3], 300.0 / 32768, 1e-6);

    const std::vector<std::uint8_t> junk{'n', 'o', 't', ' ', 'a', ' ', 's', 'o', 'u', 'n', 'd'};
    EXPECT_FALSE(desktop::decodeSound(junk));
    // 30 bytes end inside the format chunk, before the data chunk has begun.
    EXPECT_FALSE(desktop::decodeSound(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 30)));

    // The process id in the name keeps test programs running at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before it is read below.
    std::ofstream(dir / "one.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::filesystem::create_symlink(dir / "one.wav", dir / "link.wav");
    EXPECT_DOUBLE_EQ(desktop::decodeSoundFile(dir / "one.wav")->duration(), 1.0);
    EXPECT_FALSE(desktop::decodeSoundFile(dir / "link.wav")) << "a link is not followed";
    EXPECT_FALSE(desktop::decodeSoundFile(dir)) << "a folder is no sound";
    // A pipe is refused at once, not waited on for a writer.
    const auto pipe = dir / "pipe.wav";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Opening a pipe for reading normally blocks until a writer comes. The call runs on its own
    // thread so that such a wait shows as a failure and does not hang the test program.
    auto fromPipe = std::async(std::launch::async, [&] { return desktop::decodeSoundFile(pipe).has_value(); });
    if (fromPipe.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        ADD_FAILURE() << "a pipe is waited on";
        while (fromPipe.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
            // Opening the write end lets a blocked reader go on, and closing it gives that reader
            // an end of file. With O_NONBLOCK the open fails at once when no reader is there. This
            // repeats until the thread is done, as get() and the future's destructor would
            // otherwise wait for it without end.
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
    // AAC codes whole blocks of 1,024 samples, so the length need not be exact. The tolerance of
    // 0.05 s is about 1,100 samples at this rate.
    EXPECT_NEAR(pcm->duration(), 0.5, 0.05);
    double energy = 0;
    for (float x : pcm->samples) energy += double(x) * x;
    // A sine of amplitude 1/8 has a mean square of 1/128, about 0.0078, so the bound leaves room
    // for coding loss and still rules out silence.
    EXPECT_GT(energy / double(pcm->samples.size()), 0.005) << "the tone is not silence";

    std::ifstream in(tone, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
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
        // The inner block bounds the variable's lifetime, so the player must have stopped trying
        // before the block ends.
        const testsupport::ScopedVariable server{"PULSE_SERVER", "unix:/nonexistent/socket"};
        player->playFromStart(1.3, 0.5);
        // A second start follows at once, while the first may still be under way.
        player->playFromStart(1.0, 0.5);
        // Waits up to a minute (6,000 times 10 ms) and leaves as soon as the player reports that
        // it has stopped.
        for (int i = 0; i < 6000 && player->isPlaying(); ++i) ::usleep(10'000);
        EXPECT_FALSE(player->isPlaying());
    }
    // A PCM without samples gives no player at all.
    EXPECT_FALSE(desktop::makeAudioPlayer(desktop::PCM{}));
}

TEST(AudioPlayer, HoldsTheFramesAFileHasNotTheFramesItsHeaderClaims) {
    constexpr int frames = 20;
    struct Case {
        const char* what;
        std::uint32_t claimed;
    };
    // The first claim, at 1,152 samples a frame, would come to almost five trillion samples. A
    // decoder that sized its buffer by the header would fail here, while the second row shows that
    // an honest header still reads.
    const Case cases[] = {
        {"a header that claims 4,294,967,280 frames", 0xfffffff0u},
        {"a header that claims as many frames as there are", std::uint32_t(frames)},
    };
    const testsupport::TempFolder folder("audio-forged");
    for (const auto& c : cases) {
        const auto bytes = mp3(frames, c.claimed);
        const auto file = folder.path() / "forged.mp3";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        for (const auto& pcm : {desktop::decodeSound(bytes), desktop::decodeSoundFile(file)}) {
            ASSERT_TRUE(pcm) << c.what;
            EXPECT_EQ(pcm->sampleRate, 44100) << c.what;
            EXPECT_GT(pcm->samples.size(), 0u) << c.what;
            // The bound is 21 * 1,152 = 24,192 samples. It counts the tag's frame too, so a
            // decoder may either play or skip that one.
            EXPECT_LE(pcm->samples.size(), std::size_t(frames + 1) * 1152) << c.what << ": no more than the stream holds";
        }
    }
}

TEST(AudioPlayer, RefusesASoundLongerThanTheCallerPlays) {
    const auto second = wav(22050, 22050);
    std::ifstream in(std::filesystem::path(BW_TEST_SOUNDS) / "tone.m4a", std::ios::binary);
    const std::vector<std::uint8_t> halfSecond((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    struct Case {
        const char* what;
        // The rows refer to the vectors above and do not copy them, so those must outlive the
        // table.
        const std::vector<std::uint8_t>& bytes;
        double longest;
        bool reads;
    };
    // The limit is inclusive: exactly one second passes a limit of 1.0. The M4A limits stay far
    // from 0.5, because its decoded length is not exact.
    const Case cases[] = {
        {"a second of WAV, a second wanted", second, 1.0, true},
        {"a second of WAV, less wanted (not handed to FFmpeg instead)", second, 0.99, false},
        {"half a second of M4A, a second wanted", halfSecond, 1.0, true},
        {"half a second of M4A, less wanted", halfSecond, 0.25, false},
    };
    const testsupport::TempFolder folder("audio-longest");
    for (const auto& c : cases) {
        EXPECT_EQ(desktop::decodeSound(c.bytes, c.longest).has_value(), c.reads) << c.what;
        // The name has no extension, so the kind of sound has to be told from the bytes. The same
        // file is overwritten for each row.
        const auto file = folder.path() / "sound";
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        EXPECT_EQ(desktop::decodeSoundFile(file, c.longest).has_value(), c.reads) << c.what << ", from a file";
    }
}

TEST(AudioPlayer, DecodesInTimeThatFollowsTheSoundsLength) {
    const double growth = testsupport::growthOverFourTimes(100'000, [](std::size_t n) {
        // The sound is built inside the measured function, so the time of wav() counts as well; it
        // too grows in step with n.
        const auto pcm = desktop::decodeSound(wav(int(n), 22050));
        // A failed ASSERT returns from the lambda alone, and the test itself goes on to the
        // comparison below.
        ASSERT_TRUE(pcm);
        EXPECT_EQ(pcm->samples.size(), n);
    });
    EXPECT_LT(growth, testsupport::linearGrowthBound);
}
