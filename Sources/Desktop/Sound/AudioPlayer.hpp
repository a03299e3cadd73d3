#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace desktop {

// Decoded sound: interleaved samples from -1 to 1.
struct PCM {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
    double duration() const {
        return sampleRate > 0 && channels > 0 ? double(samples.size()) / channels / sampleRate : 0;
    }
};

// The longest sound read for a caller that names no shorter one, as long as the media module reads.
inline constexpr double longestSound = 3600;

// Reads a sound in any format libsndfile knows (WAV, AIFF, CAF, MP3, FLAC, Ogg), or else FFmpeg
// (M4A). None when it is not a readable sound, or when it is longer than `longestSeconds`.
std::optional<PCM> decodeSound(std::span<const std::uint8_t> bytes, double longestSeconds = longestSound);
// The file itself: a link is not followed.
std::optional<PCM> decodeSoundFile(const std::filesystem::path& file, double longestSeconds = longestSound);

// One prepared sound that can be played again and again.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual double duration() const = 0;
    virtual bool isPlaying() const = 0;
    // Plays from the start at a speed (1 is as recorded) and a volume from 0 to 1; a sound that
    // is still playing starts over.
    virtual void playFromStart(double rate, double volume) = 0;
};

// A player over the desktop's sound server (PulseAudio, or PipeWire speaking its protocol).
// Without a server the sound is skipped silently; nothing else changes.
std::unique_ptr<AudioPlayer> makeAudioPlayer(PCM sound);

}  // namespace desktop
