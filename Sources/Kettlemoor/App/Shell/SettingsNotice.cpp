/*
 * Turns trouble with the settings file into a sentence and has the character's bubble say it or
 * take it back. No record is kept of what was said: withdraw() rebuilds the sentence from the
 * trouble and passes it with the same source as tell(). watchSaves() feeds both from the store's
 * save signals by way of the main queue.
 */
#include "Kettlemoor/App/Shell/SettingsNotice.hpp"

#include <memory>
#include <utility>

#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Platform/Settings/FileSettingsStore.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// Must give the same text for the same trouble each time, or withdraw() would pass a different
// sentence from the one tell() said.
std::string SettingsNotice::line(const platform::SettingsTrouble& trouble) {
    const std::string where = trouble.where.string();
    switch (trouble.kind) {
    case platform::SettingsTrouble::Kind::keptAside:
        return tessel::L("설정 파일을 읽을 수 없어서 %@(으)로 옮겨 두고 기본 설정으로 시작했어요.", where);
    case platform::SettingsTrouble::Kind::notKept:
        return tessel::L("%@에 쓸 수 없어서 설정을 저장할 수 없어요. 이번에 바꾼 설정은 앱을 끄면 사라져요.", where);
    case platform::SettingsTrouble::Kind::unread:
        return tessel::L("%@을(를) 읽을 수 없어서 저장해 둔 설정 대신 기본 설정으로 시작했어요. 그 파일은 그대로 두고, 이번에 바꾼 설정은 앱을 끄면 사라져요.",
                         where);
    case platform::SettingsTrouble::Kind::tooBig:
        // Whole megabytes, rounded down: a limit of 4 * 1024 * 1024 bytes would read as 4.
        return tessel::L("설정이 %dMB를 넘어서 %@에 저장할 수 없어요. 이번에 바꾼 설정은 앱을 끄면 사라져요.",
                         static_cast<int>(platform::FileSettingsStore::maxFileBytes / (1024 * 1024)), where);
    }
    return {};
}

// False either when the store has no trouble or when the bubble did not take the line.
bool SettingsNotice::tell(const platform::SettingsStore& store, SpeechBubbleCenter& bubbles) {
    const auto trouble = store.trouble();
    return trouble && tell(*trouble, bubbles);
}

bool SettingsNotice::tell(const platform::SettingsTrouble& trouble, SpeechBubbleCenter& bubbles) {
    return bubbles.say(line(trouble), SpeechSource::system, SpeechOptions::lossNotice());
}

void SettingsNotice::withdraw(const platform::SettingsTrouble& trouble, SpeechBubbleCenter& bubbles) {
    bubbles.withdraw(line(trouble), SpeechSource::system);
}

platform::Subscription SettingsNotice::watchSaves(SpeechBubbleCenter& bubbles, platform::MainQueue& queue) {
    auto failed = platform::FileSettingsStore::saveFailed().connect([&bubbles, &queue](const platform::SettingsTrouble& trouble) {
        // The trouble is copied into the posted call, as the signal's reference may be gone by
        // then. The bubbles are held by reference and must outlive calls already posted, which
        // cancelling does not take back.
        queue.post([&bubbles, trouble] { tell(trouble, bubbles); });
    });
    auto saved = platform::FileSettingsStore::savedAgain().connect([&bubbles, &queue](const platform::SettingsTrouble& trouble) {
        queue.post([&bubbles, trouble] { withdraw(trouble, bubbles); });
    });
    // Both connections are owned by the returned subscription's function, so one cancel ends the
    // two together.
    const auto both = std::make_shared<std::pair<platform::Subscription, platform::Subscription>>(std::move(failed), std::move(saved));
    return platform::Subscription([both] {
        both->first.cancel();
        both->second.cancel();
    });
}

}  // namespace kettlemoor
