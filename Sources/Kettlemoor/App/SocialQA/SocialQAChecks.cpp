// App/SocialQA holds the scripted social test run of --qa-defaults.
#include "Kettlemoor/App/SocialQA/SocialQAChecks.hpp"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "Kettlemoor/Services/Draws/DrawRules.hpp"
#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"

namespace kettlemoor {

// The returned check keeps a reference to the clock, so the clock must outlive it. Its verdict
// moves with repeated calls: undecided before arrival, a failure or a remembered start time on the
// first call after it, then undecided until the panel is gone.
SocialQAStep::Check SocialQAChecks::shownThenGone(std::function<bool()> arrived, DoodleScreen screen,
                                                  const platform::Clock& clock) {
    // Kept behind a shared pointer because the lambda's call is const and a std::function can be
    // copied: each copy must see the same first sighting.
    auto seen = std::make_shared<std::optional<double>>();
    return [arrived = std::move(arrived), screen = std::move(screen), &clock, seen]() -> std::optional<bool> {
        if (!arrived()) return std::nullopt;
        const double now = clock.uptime();
        if (!*seen) {
            if (!screen.shown()) {
                SocialQALines::say(screen.quiet && screen.quiet() ? "doodle not shown (call or recording)"
                                                                 : "doodle not shown");
                return false;
            }
            *seen = now;
        }
        // A panel that never goes away keeps this undecided; no upper limit is set here.
        if (screen.shown()) return std::nullopt;
        const double shownFor = now - **seen;
        SocialQALines::say(SocialQALines::format("doodle shown %.2fs", shownFor));
        // Both times are read when the check is called, so the slack also has to cover the gap
        // between calls: 4.5 s is 0.5 off and passes, 5.7 s is 0.7 off and fails.
        return std::abs(shownFor - doodleSeconds) < doodleSlack;
    };
}

std::string SocialQAChecks::drawn(const DrawRecord& record) {
    const auto& share = record.share;
    const int winner = DrawRules::plan(share).winner;
    // A winner outside the items leaves the name empty, so the text then ends in the blank. The
    // sign is tested before the cast to an unsigned index.
    const bool inRange = winner >= 0 && static_cast<std::size_t>(winner) < share.items.size();
    return share.id + " " + (inRange ? share.items[static_cast<std::size_t>(winner)] : std::string());
}

SocialQAChecks::HeardTalk SocialQAChecks::heardTalk(const SocialQAVoice& talk) {
    auto latency = talk.latency;
    std::ranges::sort(latency);
    double average = 0, p95 = 0, worst = 0;
    if (!latency.empty()) {
        for (const double value : latency) average += value;
        average /= static_cast<double>(latency.size());
        // Whole-number division keeps the index below the size: 1500 values give index 1425, a
        // single value gives 0.
        p95 = latency[latency.size() * 95 / 100];
        worst = latency.back();
    }
    // A talk with no end time counts as 0 s long and so fails the length test below.
    const double length = talk.ended.value_or(talk.t0) - talk.t0;
    const auto line = SocialQALines::format(
        "voice frames=%lld/%lld outOfOrder=%lld played=%lld playedAfter30s=%lld talk=%.2fs latency avg=%.0fms "
        "p95=%.0fms max=%.0fms",
        static_cast<long long>(talk.frames), static_cast<long long>(talkPackets),
        static_cast<long long>(talk.outOfOrder), static_cast<long long>(talk.played),
        static_cast<long long>(talk.playedLate), length, average * 1000, p95 * 1000, worst * 1000);
    const bool passed = talk.playedLate == 0 && talk.played >= talk.frames - 3 && talk.outOfOrder == 0 &&
                        talk.frames >= 1425 && talk.frames <= 1502 && std::abs(length - talkSeconds) < 1.5 &&
                        p95 < 0.25;
    return {line, passed};
}

bool SocialQAChecks::cutAtLimit(double seconds) { return std::abs(seconds - talkSeconds) < 1; }

bool SocialQAChecks::endedBySilence(double gap) { return gap >= 5 && gap < 6.5; }

std::optional<SocialQAChecks::ReceivedPhoto> SocialQAChecks::receivedPhoto(const std::vector<SocialChat::Entry>& lines) {
    // Searched from the back, so the first match is the newest.
    const auto found = std::find_if(lines.rbegin(), lines.rend(),
                                    [](const SocialChat::Entry& entry) { return !entry.mine && entry.photo; });
    if (found == lines.rend()) return std::nullopt;
    const ChatPhoto& photo = *found->photo;
    const auto loads = [](const std::string& bytes) {
        return !QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size())).isNull();
    };
    return ReceivedPhoto{.line = "photo in full=" + std::to_string(photo.full ? photo.full->size() : 0) +
                                 " thumb=" + std::to_string(photo.thumb.size()),
                         .passed = photo.full && loads(*photo.full) && loads(photo.thumb)};
}

}  // namespace kettlemoor
