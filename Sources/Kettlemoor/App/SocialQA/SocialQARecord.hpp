#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Kettlemoor/Social/Core/SocialMessage.hpp"

namespace kettlemoor {

// One walkie-talkie talk received from the friend, counted from the sender's "qa-voice" chat.
struct SocialQAVoice {
    static constexpr double packetSeconds = 320.0 / 16000.0;  // 320 samples at 16 kHz
    static constexpr double lateAfter = 30.5;

    double t0 = 0;  // the sender's uptime when it started talking
    std::optional<std::uint32_t> first{};
    std::optional<std::uint32_t> last{};
    std::int64_t frames = 0;
    std::int64_t outOfOrder = 0;
    std::int64_t played = 0;
    std::int64_t playedLate = 0;  // handed to playback more than 30.5 s after t0
    std::vector<double> latency{};  // per packet: arrival minus the end of its audio after t0
    std::optional<double> ended{};
};

// What arrived from the friend during the run, and the run's answers to questions that would
// ask the user. Times are uptimes in seconds. Lines go through SocialQALines.
class SocialQARecord {
public:
    // Records one message from a friend (the sender does not matter).
    void got(const SocialMessage& message, double now);
    // Packets of the friend's talk just handed to playback.
    void heard(std::int64_t played, double now);
    // The run's answer to a request of that kind that would ask the user: yes, except the first
    // "remote" request.
    bool decide(const std::string& kind);

    bool chatted(std::string_view text) const;
    // The earliest chat that begins with the prefix (its whole text), or none.
    std::optional<std::string> firstChat(std::string_view prefix) const;
    std::optional<std::string> lastChat(std::string_view prefix) const;
    std::int64_t decisions(const std::string& kind) const;
    // True once per tag, when the chat "qa-go " and the tag has arrived: the host asks for a run
    // together under that tag.
    bool inviteDue(const std::string& tag);

    std::vector<std::string> chats;
    std::vector<std::int64_t> taken;
    std::vector<std::pair<bool, bool>> answers;  // accepted, screen sharing on
    std::map<std::string, std::int64_t> decided;
    std::vector<EmoteKind> emotes;
    std::vector<std::int64_t> kos;
    std::int64_t hits = 0;
    std::int64_t plays = 0;
    double lastPlay = 0;
    std::int64_t doodles = 0;
    std::int64_t playEnds = 0;
    double lastEmote = 0;
    std::optional<SocialQAVoice> voice;
    std::set<std::string> invited;  // the invitation tags already acted on

private:
    void voicePacket(std::uint32_t seq, double now);
};

}  // namespace kettlemoor
