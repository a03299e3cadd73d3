/*
 * Runs one outgoing voice talk at a time. begin() opens a capture, puts the friend in live and
 * arms the time limit; sound then arrives in captured(), which cuts it into chunks and sends them.
 * end() releases the capture and sends the closing message, whether a caller, the timer, a lost
 * link or the program leaving the foreground asked for it, while answered() withdraws a talk whose
 * microphone did not open. live is the state they share: while it is empty, sound is dropped and
 * end() sends nothing.
 */
#include "Kettlemoor/Social/Voice/VoiceTalk.hpp"

#include <QGuiApplication>

#include "Desktop/Sound/VoiceStreams.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "Kettlemoor/Social/Voice/VoiceTone.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr std::string_view kVoiceKey = "social.voice";

class Microphone final : public VoiceTalk::Capture {
public:
    explicit Microphone(std::unique_ptr<desktop::VoiceRecorder> recorder) : recorder_(std::move(recorder)) {}

private:
    std::unique_ptr<desktop::VoiceRecorder> recorder_;
};

}  // namespace

VoiceTalk::VoiceTalk(Services services, std::uint32_t seq)
    : services_(std::move(services)), seq_(seq), self_(std::make_shared<VoiceTalk*>(this)) {}

// Callbacks hold only a weak pointer to this cell. Clearing it before the members are destroyed
// turns late ones into no-ops, even while capture_ is being torn down.
VoiceTalk::~VoiceTalk() { *self_ = nullptr; }

bool VoiceTalk::allowed() {
    SocialBus& bus = SocialBus::shared();
    // The test run stands in only for the open plugin; the setting and the bus must still be on.
    const bool open = SocialQA::active || plugins::isInstalled(PluginID::walkieTalkie) ||
                      PluginCenter::shared().open.get().contains(PluginID::walkieTalkie);
    return open && bus.defaults().booleanReading(kVoiceKey) && bus.isOn.get();
}

VoiceTalk& VoiceTalk::shared() {
    static VoiceTalk talk({
        .queue = platform::MainQueue::shared(),
        .allowed = [] { return VoiceTalk::allowed(); },
        .online = [](const std::string& id) { return SocialBus::shared().online.get().contains(id); },
        .send = [](const SocialMessage& message, const std::string& to) { SocialBus::shared().send(message, to); },
        .openMicrophone = [](std::function<void(bool)> opened,
                             std::function<void(std::string)> captured) -> std::unique_ptr<Capture> {
            auto& queue = platform::MainQueue::shared();
            // The test run talks from the built-in tone, with no microphone to allow.
            if (SocialQA::active) return std::make_unique<VoiceTone>(queue, std::move(captured));
            // Both callbacks go through the queue, so the talk's state is touched only from there.
            // Each posted task carries its own copy of the callback, since it may run after the
            // recorder is gone.
            return std::make_unique<Microphone>(desktop::VoiceRecorder::open(
                [&queue, opened](bool open) { queue.post([opened, open] { opened(open); }); },
                [&queue, captured](std::string bytes) {
                    queue.post([captured, bytes = std::move(bytes)]() mutable { captured(std::move(bytes)); });
                }));
        },
        .say = [](const std::string& line) { SpeechBubbleCenter::shared().say(line, SpeechSource::system); },
        .told =
            [](const std::string& to, std::size_t chunks) {
                if (HotspotPanel::qaLog) HotspotPanel::qaLog("voice said " + to + ": " + std::to_string(chunks) + " sent");
            },
    });
    static const platform::Subscription offline =
        SocialBus::shared().online.didChange.connect([] { talk.onlineChanged(); });
    // Connected once, on the first call, so qApp must exist by then.
    static const QMetaObject::Connection inactive =
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
            // The test run's copies talk while in the background.
            if (state != Qt::ApplicationActive && !SocialQA::active) talk.end();
        });
    return talk;
}

void VoiceTalk::begin(const std::string& friendID) {
    if (live.get() || !services_.allowed() || !services_.online(friendID)) return;
    // Lets a late answer be told apart. If talk 1 ends and talk 2 begins before the first
    // microphone answers, answered(1, false) finds talks_ at 2 and leaves the new talk running.
    const std::uint64_t talk = ++talks_;
    const std::weak_ptr<VoiceTalk*> alive = self_;
    capture_ = services_.openMicrophone(
        [alive, talk](bool opened) {
            if (const auto self = alive.lock(); self && *self) (*self)->answered(talk, opened);
        },
        [alive](std::string bytes) {
            if (const auto self = alive.lock(); self && *self) (*self)->captured(bytes);
        });
    chunker_.clear();
    // Starts over with each talk, while seq_ runs on: in a new program, after a first talk of 50
    // chunks, the next one begins at number 51.
    sent_ = 0;
    live.set(friendID);
    cutoff_ = services_.queue.after(longestTalk, [alive] {
        if (const auto self = alive.lock(); self && *self) (*self)->end();
    });
}

void VoiceTalk::answered(std::uint64_t talk, bool opened) {
    if (opened || talk != talks_ || !live.get()) return;
    // Nothing was sent, so the friend is told nothing. No record stream is what a microphone the
    // user has not allowed looks like here.
    cutoff_.cancel();
    capture_.reset();
    live.set(std::nullopt);
    services_.say(tessel::L("마이크를 열 수 없어요. 사운드 설정에서 입력 장치와 마이크 권한을 확인해 주세요."));
}

void VoiceTalk::captured(std::string_view bytes) {
    const auto& to = live.get();
    if (!to) return;
    for (std::string& chunk : chunker_.push(bytes)) {
        ++seq_;  // wraps from 4,294,967,295 to 0
        services_.send(SocialMessage{SocialMessage::Voice{seq_, std::move(chunk)}}, *to);
        ++sent_;
    }
}

void VoiceTalk::end() {
    cutoff_.cancel();
    // A copy, not a reference: live is cleared before the name is used below. Clearing it first
    // also makes a nested end() return at once.
    const auto to = live.get();
    if (!to) return;
    capture_.reset();
    live.set(std::nullopt);
    services_.send(SocialMessage{SocialMessage::VoiceEnd{}}, *to);
    if (services_.told) services_.told(*to, sent_);
}

void VoiceTalk::onlineChanged() {
    if (const auto& to = live.get(); to && !services_.online(*to)) end();
}

}  // namespace kettlemoor
