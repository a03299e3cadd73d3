#include "Kettlemoor/Drift/DriftTypes.hpp"

#include <algorithm>

#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

void eraseAll(std::vector<std::string>& list, std::string_view entry) {
    std::erase_if(list, [&](const std::string& e) { return e == entry; });
}

// Takes an entry off both lists and puts it on the label's list, at the end.
void place(DriftLists& lists, const std::string& entry, DriftLabel label) {
    eraseAll(lists.focus, entry);
    eraseAll(lists.drift, entry);
    if (label == DriftLabel::focus) lists.focus.push_back(entry);
    if (label == DriftLabel::drift) lists.drift.push_back(entry);
}

}  // namespace

std::string labelWord(DriftLabel label) {
    switch (label) {
        case DriftLabel::focus: return tessel::L("집중");
        case DriftLabel::neutral: return tessel::L("중립");
        case DriftLabel::drift: return tessel::L("딴짓");
    }
    return {};
}

bool DriftHours::contains(double date, const icu::Calendar& calendar) const {
    const auto when = driftcalendar::moment(date, calendar);
    const int m = when.hour * 60 + when.minute;
    const bool inside = start < end ? (start <= m && m < end) : (m >= start || m < end);
    if (!inside) return false;
    if (!weekdaysOnly) return true;
    int weekday = when.weekday;
    if (start >= end && m < end) weekday = weekday == 1 ? 7 : weekday - 1;
    return weekday >= 2 && weekday <= 6;
}

void DriftLists::add(std::string_view text, DriftLabel label) {
    const auto entry = DriftRuleBook::normalized(text);
    if (!entry.empty()) place(*this, entry, label);
}

void DriftLists::remove(std::string_view entry) {
    eraseAll(focus, entry);
    eraseAll(drift, entry);
}

void DriftLists::correct(std::string_view text, DriftLabel label, double date) {
    const auto entry = DriftRuleBook::normalized(text);
    if (entry.empty()) return;
    place(*this, entry, label);
    corrections.push_back({entry, label, date});
    if (corrections.size() > maxCorrections) {
        corrections.erase(corrections.begin(), corrections.end() - static_cast<std::ptrdiff_t>(maxCorrections));
    }
}

double DriftCardKind::seconds() const {
    switch (kind) {
        case Case::nudge: return 45;
        case Case::closed:
        case Case::asked: return 7;
        case Case::still: return 30;
    }
    return 45;
}

}  // namespace kettlemoor
