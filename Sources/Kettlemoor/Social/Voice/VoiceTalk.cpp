#include "Kettlemoor/Social/Voice/VoiceTalk.hpp"

#include <utility>

#include <QGuiApplication>

#include "Desktop/Sound/VoiceStreams.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Updates/Plugins/PluginCenter.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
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

VoiceTalk::~VoiceTalk() { *self_ = nullptr; }

bool VoiceTalk::allowed() {
    SocialBus& bus = SocialBus::shared();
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
        .openMicrophone =
            [](std::function<void(std::string)> captured, std::function<void(std::unique_ptr<Capture>)> opened) {
                auto& queue = platform::MainQueue::shared();
                // The test run talks from the built-in tone, with no microphone to allow.
                if (SocialQA::active) {
                    opened(std::make_unique<VoiceTone>(queue, std::move(captured)));
                    return;
                }
                desktop::VoiceRecorder::open(
                    queue,
                    [&queue, captured](std::string bytes) {
                        queue.post([captured, bytes = std::move(bytes)]() mutable { captured(std::move(bytes)); });
                    },
                    [opened = std::move(opened)](std::unique_ptr<desktop::VoiceRecorder> recorder) {
                        opened(recorder ? std::make_unique<Microphone>(std::move(recorder)) : nullptr);
                    });
            },
        .say = [](const std::string& line) { SpeechBubbleCenter::shared().say(line, SpeechSource::system); },
    });
    static const platform::Subscription offline =
        SocialBus::shared().online.didChange.connect([] { talk.onlineChanged(); });
    static const QMetaObject::Connection inactive =
        QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
            // The test run's copies talk while in the background.
            if (state != Qt::ApplicationActive && !SocialQA::active) talk.end();
        });
    return talk;
}

void VoiceTalk::begin(const std::string& friendID) {
    if (live.get() || opening_ || !services_.allowed() || !services_.online(friendID)) return;
    opening_ = friendID;
    const std::uint64_t open = ++opens_;
    const std::weak_ptr<VoiceTalk*> alive = self_;
    services_.openMicrophone(
        [alive](std::string bytes) {
            if (const auto self = alive.lock(); self && *self) (*self)->captured(bytes);
        },
        [alive, open](std::unique_ptr<Capture> capture) {
            if (const auto self = alive.lock(); self && *self) (*self)->opened(open, std::move(capture));
        });
}

void VoiceTalk::opened(std::uint64_t open, std::unique_ptr<Capture> capture) {
    // A talk ended while its microphone opened drops it.
    if (open != opens_ || !opening_) return;
    const std::string friendID = *std::exchange(opening_, std::nullopt);
    if (!capture) {
        // No record stream is what a microphone the user has not allowed looks like here.
        services_.say(tessel::L("마이크를 열 수 없어요. 사운드 설정에서 입력 장치와 마이크 권한을 확인해 주세요."));
        return;
    }
    capture_ = std::move(capture);
    talking(friendID);
}

void VoiceTalk::talking(const std::string& friendID) {
    chunker_.clear();
    live.set(friendID);
    cutoff_ = services_.queue.after(longestTalk, [alive = std::weak_ptr<VoiceTalk*>(self_)] {
        if (const auto self = alive.lock(); self && *self) (*self)->end();
    });
}

void VoiceTalk::captured(std::string_view bytes) {
    const auto& to = live.get();
    if (!to) return;
    for (std::string& chunk : chunker_.push(bytes)) {
        ++seq_;  // wraps from 4,294,967,295 to 0
        services_.send(SocialMessage{SocialMessage::Voice{seq_, std::move(chunk)}}, *to);
    }
}

void VoiceTalk::end() {
    opening_.reset();
    cutoff_.cancel();
    const auto to = live.get();
    if (!to) return;
    capture_.reset();
    live.set(std::nullopt);
    services_.send(SocialMessage{SocialMessage::VoiceEnd{}}, *to);
}

void VoiceTalk::onlineChanged() {
    if (opening_ && !services_.online(*opening_)) opening_.reset();
    if (const auto& to = live.get(); to && !services_.online(*to)) end();
}

}  // namespace kettlemoor
