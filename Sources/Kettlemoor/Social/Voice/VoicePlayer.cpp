/*
 * Takes friends' voice messages through a series of gates (permission, chunk size, quiet rule,
 * change of speaker, ordering, talk length) and hands what remains to a sound stream as decoded
 * samples. The stream opens asynchronously, so chunks either go straight to it or wait in a short
 * queue that its answer empties. A playhead estimates how much sound is already handed over and
 * limits the delay. An idle timer, set again by each accepted chunk, closes the stream and ends
 * the talk. Each chunk's fate is counted in a tally, reported when the talk ends.
 */
#include "Kettlemoor/Social/Voice/VoicePlayer.hpp"

#include <algorithm>
#include <utility>
#include <variant>

#include "Desktop/Sound/VoiceStreams.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"
#include "Kettlemoor/Social/Voice/VoiceCodec.hpp"
#include "Kettlemoor/Social/Voice/VoiceTalk.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr double kQuietKept = 1;
// The chunks of half a second wait for the stream to open, at most.
constexpr auto kMostWaiting = std::size_t(VoicePlayer::mostAhead / VoiceCodec::chunkSeconds + 0.5);

class Speaker final : public VoicePlayer::Output {
public:
    explicit Speaker(std::unique_ptr<desktop::VoiceSpeaker> stream) : stream_(std::move(stream)) {}
    void play(std::span<const float> samples) override { stream_->play(samples); }
    bool running() const override { return stream_->running(); }

private:
    std::unique_ptr<desktop::VoiceSpeaker> stream_;
};

}  // namespace

VoicePlayer::VoicePlayer(Services services)
    : services_(std::move(services)), self_(std::make_shared<VoicePlayer*>(this)) {}

// An open may be answered after the player is gone; the callback checks this pointer before
// calling in.
VoicePlayer::~VoicePlayer() { *self_ = nullptr; }

VoicePlayer& VoicePlayer::shared() {
    static VoicePlayer player({
        .queue = platform::MainQueue::shared(),
        .allowed = [] { return VoiceTalk::allowed(); },
        // The quiet rule walks the desktop's windows and their processes; a talk asks 50 times a
        // second, so its answer is kept for a second.
        .quiet =
            [] {
                static std::optional<double> askedAt;
                static bool quiet = false;
                const double now = platform::MainQueue::shared().clock().uptime();
                if (!askedAt || now - *askedAt >= kQuietKept) {
                    quiet = FriendVisit::quiet();
                    askedAt = now;
                }
                return quiet;
            },
        .quietMode = [] { return AppDefaults::store()->booleanReading("quiet.mode"); },
        .notice = [](const std::string& id, const std::string& text) { SocialBus::shared().notice(id, text); },
        .nickname = [](const std::string& id) -> std::optional<std::string> {
            const auto known = SocialBus::shared().findFriend(id);
            if (!known) return std::nullopt;
            return known->nickname;
        },
        .visit = [](const std::string& id, const std::string& line) { FriendVisit::shared().show(id, line, false); },
        .open = [](std::function<void(bool)> opened) -> std::unique_ptr<Output> {
            auto& queue = platform::MainQueue::shared();
            // The answer is posted to the main queue because the player's state belongs to the
            // main thread.
            return std::make_unique<Speaker>(desktop::VoiceSpeaker::open([&queue, opened](bool open) {
                queue.post([opened, open] { opened(open); });
            }));
        },
        // The test runs' log, where a walk tells a voice lost from chunks dropped by the rules.
        .told =
            [](const std::string& id, const Tally& tally) {
                if (!HotspotPanel::qaLog) return;
                using std::to_string;
                HotspotPanel::qaLog("voice heard " + id + ": " + to_string(tally.received) + " received, " +
                                    to_string(tally.played) + " played, " + to_string(tally.late) + " late, " +
                                    to_string(tally.ahead) + " past the half second, " + to_string(tally.overLong) +
                                    " past 30 s, " + to_string(tally.unopened) + " without a stream");
            },
    });
    static const platform::Subscription offline = SocialBus::shared().online.didChange.connect([] {
        if (const auto& id = player.speaking(); id && !SocialBus::shared().online.get().contains(*id)) player.stop();
    });
    return player;
}

void VoicePlayer::receive(const SocialMessage& message, const std::string& from) {
    if (!services_.allowed()) return;
    if (const auto* chunk = std::get_if<SocialMessage::Voice>(&message.payload)) {
        voice(chunk->seq, chunk->pcm, from);
    } else if (std::holds_alternative<SocialMessage::VoiceEnd>(message.payload)) {
        // Forgetting the friend here lets their next talk raise a new notice if the user is still
        // not to be disturbed.
        noted_.erase(from);
        if (speaking_ == from) {
            // The talk is reported now, but the stream stays open for idleStop so that sound
            // already handed over can finish. The speaker is kept too, so a new talk by the same
            // friend within that second reuses the stream without another visit. The reset lets
            // that talk number its chunks from the beginning again.
            tell();
            reset();
            stopSoon(idleStop);
        }
    }
}

void VoicePlayer::voice(std::uint32_t seq, std::string pcm, const std::string& from) {
    // The playhead counts each chunk as 20 ms, so a longer one would hold more sound than is
    // accounted for. An odd length would split a 16-bit sample.
    if (pcm.size() > VoiceCodec::chunkBytes || pcm.size() % 2 != 0) return;
    if (services_.quiet()) {
        // The insert succeeds only for the first chunk of a talk, so the many that follow raise no
        // further notices. This path does not renew the idle timer, so a talk that was already
        // playing closes on the timer set earlier.
        if (!noted_.insert(from).second) return;
        if (services_.notice)
            services_.notice(from, services_.quietMode() ? tessel::L("쉿 모드라 무전을 듣지 않았어요")
                                                         : tessel::L("회의 중이라 무전을 듣지 않았어요"));
        return;
    }
    if (speaking_ != from) {
        // This must come before speaking_ changes, because stop() reports the old talk under the
        // old speaker's id. It leaves the ordering and timing state alone, hence the separate
        // reset().
        stop();
        speaking_ = from;
        reset();
        const std::string name = services_.nickname(from).value_or(tessel::L("친구"));
        if (services_.visit) services_.visit(from, tessel::L("🔊 %@ 말하는 중", name));
    }
    const double now = services_.queue.clock().uptime();
    ++tally_.received;
    const std::size_t lateBefore = jitter_.dropped();
    for (std::string& released : jitter_.push(seq, std::move(pcm))) {
        // The 30 seconds run from the first released chunk, not from the first received, since the
        // opening chunks are held back. With a start at 100.0, a chunk at 129.9 is played and one
        // at 130.0 is not.
        if (!start_) start_ = now;
        if (now - *start_ >= longestTalk) {
            ++tally_.overLong;
            continue;
        }
        take(std::move(released), now);
    }
    // The jitter's count runs on until reset, so only the difference made by this push is added.
    tally_.late += jitter_.dropped() - lateBefore;
    // Chunks past the 30 seconds renew the timer too. Otherwise stop() would clear the speaker in
    // the middle of the talk, and the next chunk would start a fresh 30 seconds.
    stopSoon(idleStop);
}

// A chunk to be heard goes to the open stream, or waits while the stream opens.
void VoicePlayer::take(std::string pcm, double now) {
    // A stream that opened but no longer runs is given up here; this chunk then waits and causes a
    // new open below.
    if (output_ && open_ && !output_->running()) {
        output_.reset();
        open_ = false;
    }
    if (open_) {
        hand({std::move(pcm)}, now);
        return;
    }
    // The queue holds 25 chunks (0.5 s / 0.02 s). A 26th pushes out the oldest, so the freshest
    // sound is what gets heard.
    if (waiting_.size() == kMostWaiting) {
        waiting_.pop_front();
        ++tally_.ahead;
    }
    waiting_.push_back(std::move(pcm));
    // A non-null output_ that is not open yet is still opening, so further chunks only wait and do
    // not start a second stream.
    if (!output_) openStream();
}

void VoicePlayer::hand(const std::deque<std::string>& chunks, double now) {
    std::int64_t handed = 0;
    for (const std::string& pcm : chunks) {
        // After a pause the playhead lies in the past and is moved up to now. At now = 10.0, a
        // playhead of 10.4 lets a chunk through, but 10.6 drops it. A dropped chunk does not
        // advance the playhead, so there is room again as time passes.
        playhead_ = std::max(playhead_, now);
        if (playhead_ - now >= mostAhead) {
            ++tally_.ahead;
            continue;
        }
        playhead_ += VoiceCodec::chunkSeconds;
        auto samples = VoiceCodec::decode(pcm);
        if (SocialQA::active) std::ranges::fill(samples, 0.0f);  // the test run plays silently
        output_->play(samples);
        ++handed;
    }
    tally_.played += std::size_t(handed);
    if (SocialQA::active && SocialQA::heard) SocialQA::heard(handed);
}

void VoicePlayer::openStream() {
    // Each open carries its own number, so a late answer for an earlier stream cannot be taken for
    // the answer of the current one.
    const std::uint64_t open = ++opens_;
    output_ = services_.open([alive = std::weak_ptr<VoicePlayer*>(self_), open](bool opened) {
        if (const auto self = alive.lock(); self && *self) (*self)->answered(open, opened);
    });
}

void VoicePlayer::answered(std::uint64_t open, bool opened) {
    // The answer of a stream closed before it came changes nothing.
    if (open != opens_ || !output_ || open_) return;
    if (!opened) {
        output_.reset();
        // These chunks are lost for good, so they are counted before the queue is cleared.
        tally_.unopened += waiting_.size();
        waiting_.clear();
        return;  // the next chunk tries again
    }
    open_ = true;
    // The time is that of the opening, not of the chunks' arrival, so a full queue of 25 chunks
    // starts from now and fits within the half second.
    hand(std::exchange(waiting_, {}), services_.queue.clock().uptime());
}

void VoicePlayer::stopSoon(double seconds) {
    idle_ = services_.queue.after(seconds, [this] { stop(); });
}

void VoicePlayer::stop() {
    // The report comes first because it needs speaking_, which is cleared below.
    tell();
    idle_.cancel();
    output_.reset();
    open_ = false;
    speaking_.reset();
}

void VoicePlayer::tell() {
    // Chunks that never reached a stream are added before the report, so the tally accounts for
    // them.
    tally_.unopened += waiting_.size();
    waiting_.clear();
    // After the end message has been reported the tally is empty, so the later stop() from the
    // idle timer does not report the same talk twice.
    if (speaking_ && tally_.received > 0 && services_.told) services_.told(*speaking_, tally_);
    tally_ = {};
}

void VoicePlayer::reset() {
    // Forgets the last number played; without this a new talk starting from a low number would be
    // dropped as late.
    jitter_.reset();
    start_.reset();
    playhead_ = 0;
}

}  // namespace kettlemoor
