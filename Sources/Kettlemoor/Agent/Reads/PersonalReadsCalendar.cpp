#include <algorithm>

#include "Kettlemoor/Agent/Reads/PersonalReads.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

constexpr std::size_t maxContacts = 5;

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? std::string(separator) : "") + parts[i];
    return text;
}

}  // namespace

std::string PersonalReads::calendarList(double from, double to) const {
    auto found = events(from, to);
    if (!found) return tessel::L("캘린더 접근이 꺼져 있어요. 설정에서 캘린더를 허용하면 읽을 수 있어요.");
    if (found->empty()) return tessel::L("이 기간에는 일정이 없어요.");
    std::stable_sort(found->begin(), found->end(), [](const Event& a, const Event& b) { return a.start < b.start; });
    std::vector<std::string> lines;
    for (const auto& event : *found) {
        std::string when;
        if (event.allDay) {
            when = day(event.start) + " " + tessel::L("종일");
        } else {
            const auto end = stamp(event.end);
            when = stamp(event.start) + "~" + (day(event.start) == day(event.end) ? end.substr(end.size() - 5) : end);
        }
        std::string text = when + " " + line(event.title, 80);
        if (event.location && !event.location->empty()) text += " @ " + line(*event.location, 60);
        lines.push_back(std::move(text));
    }
    return cap(lines);
}

std::string PersonalReads::remindersList() const {
    auto found = reminders();
    if (!found) return tessel::L("미리알림 접근이 꺼져 있어요. 설정에서 미리알림을 허용하면 읽을 수 있어요.");
    if (found->empty()) return tessel::L("끝나지 않은 미리알림이 없어요.");
    std::stable_sort(found->begin(), found->end(), [](const Reminder& a, const Reminder& b) {
        if (!a.due || !b.due) return a.due.has_value() && !b.due.has_value();
        return *a.due < *b.due;
    });
    std::vector<std::string> lines;
    for (const auto& reminder : *found) {
        std::string text = "[" + reminder.id + "] " + line(reminder.title, 80);
        if (reminder.due) text += " (" + tessel::L("마감") + " " + stamp(*reminder.due) + ")";
        lines.push_back(std::move(text));
    }
    return cap(lines);
}

std::string PersonalReads::contactsFind(const std::string& name) const {
    const auto found = contacts(name);
    if (!found) return tessel::L("연락처 접근이 꺼져 있어요. 설정에서 연락처를 허용하면 찾을 수 있어요.");
    if (found->empty()) {
        return tessel::L("연락처에서 '%@'%@ 찾지 못했어요.", name, koreanPiece(particle(name, "을", "를")));
    }
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < std::min(found->size(), maxContacts); ++i) {
        const auto& card = (*found)[i];
        std::string text = card.family + card.given;
        if (text.empty()) text = card.nickname;
        std::vector<std::string> extras;
        for (const auto* extra : {&card.organization, &card.jobTitle})
            if (!extra->empty()) extras.push_back(*extra);
        if (!extras.empty()) text += " (" + joined(extras, ", ") + ")";
        std::vector<std::string> points = card.emails;
        points.insert(points.end(), card.phones.begin(), card.phones.end());
        text += ": " + (points.empty() ? tessel::L("주소 없음") : joined(points, ", "));
        lines.push_back(std::move(text));
    }
    return joined(lines, "\n");
}

}  // namespace kettlemoor
