/*
 * Turns two outside events, a progress check and an opened URL, into hook calls, so speech and
 * desktop effects stay behind Hooks. A check is queued and compares the new reading with the
 * stored one, while a URL is handled at once.
 */
#include "Kettlemoor/Assistant/Chat/AssistantCenter.hpp"

#include <chrono>

#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/Assistant/Integrations/AssistantURL.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

AssistantCenter::AssistantCenter(AssistantSettings& settings, platform::MainQueue& queue, Hooks hooks)
    : settings_(settings), queue_(queue), hooks_(std::move(hooks)), alive_(std::make_shared<AssistantCenter*>(this)) {}

AssistantCenter::~AssistantCenter() { *alive_ = nullptr; }

AssistantCenter& AssistantCenter::shared() {
    static AssistantCenter center(AssistantSettings::shared(), platform::MainQueue::shared(), systemHooks());
    return center;
}

void AssistantCenter::checkProgress() {
    queue_.post([alive = std::weak_ptr<AssistantCenter*>(alive_)] {
        // The queued read may run after the centre is destroyed; the pointer then yields nothing
        // and the read is skipped.
        const auto center = alive.lock();
        if (center && *center) (*center)->progressRead();
    });
}

void AssistantCenter::progressRead() {
    const double now = queue_.clock().now();
    const auto reading = hooks_.todayProgress(now, settings_.reminders.get());
    if (!reading) return;
    // Stored even when no cheer follows, so the next comparison starts here. A missing reading
    // returned earlier and kept the old value.
    const auto old = std::exchange(progress_, reading);
    const tessel::Persona persona = hooks_.persona();
    const auto line = TodoProgress::milestone(old, *reading, persona.style);
    if (!line) return;
    // The total check keeps an empty list, where 0 >= 0 holds, from counting as finished.
    if (reading->total > 0 && reading->done >= reading->total) hooks_.celebrate(PoseCard::proud);
    const auto day = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(now)));
    hooks_.cheer(persona.exclaim(*line, day), PoseCard::proud);
}

void AssistantCenter::handleURL(std::string_view url) {
    if (AssistantURL::isMeet(url)) {
        hooks_.openMeet(std::string(url));
        return;
    }
    const auto text = AssistantURL::sayText(url);
    // The limiter comes last, so lines refused by the switch never reach it.
    if (!text || !settings_.urlSay.get() || !urlLimiter_.allow(queue_.clock().now())) return;
    hooks_.say(tessel::L("주소로 온 말: ") + *text);
}

}  // namespace kettlemoor
