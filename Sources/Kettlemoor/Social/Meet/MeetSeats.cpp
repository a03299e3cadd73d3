/*
 * Keeps the table of who is in the room and decides how members are shown. heard folds one poll's
 * events into the table, row picks the members to seat from it, and shownName tells apart members
 * who share a name. MeetSeen separately remembers which lines were already taken. Time is passed
 * in by the caller, and now must come from the same clock throughout.
 */
#include "Kettlemoor/Social/Meet/MeetSeats.hpp"

#include <algorithm>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

using Kind = MeetEvent::Kind;

// Composing first makes an accented letter sort alike whether it was typed as one scalar or two.
std::u32string composedScalars(const std::string& text) { return tessel::text::codePoints(tessel::text::composed(text)); }

}  // namespace

std::string meetSeatID(const std::string& member) { return "m:" + member; }

// Both containers hold the same keys, order from oldest to newest. The 201st key pushes out the
// first, which would then count as new again; repeating a key does not renew its age.
bool MeetSeen::insert(const std::string& key) {
    if (set.contains(key)) return false;
    set.insert(key);
    order.push_back(key);
    if (order.size() > capacity) {
        set.erase(order.front());
        order.erase(order.begin());
    }
    return true;
}

std::string MeetSeen::key(const std::string& member, const std::string& lineID) { return member + "|" + lineID; }

MeetSeats::Applied MeetSeats::heard(MeetMembers members, const std::vector<MeetWire::Heard>& events, double now) {
    Applied applied{std::move(members), false};
    for (const auto& [id, event] : events) {
        if (event.kind == Kind::bye) {
            // Events apply in order, so a later event from the same member adds it afresh and sets
            // newFace.
            applied.members.erase(id);
            continue;
        }
        auto found = applied.members.find(id);
        if (found == applied.members.end()) {
            found = applied.members.emplace(id, MeetMember{id, event.name, std::nullopt, OfficeStatus::working, now}).first;
            applied.newFace = true;
        }
        MeetMember& member = found->second;
        member.name = event.name;
        // Any event but a bye counts as a sign of life and keeps the member in the row.
        member.heard = now;
        const bool greeting = event.kind == Kind::hello || event.kind == Kind::presence;
        // A greeting without a look leaves the earlier one in place.
        if (greeting && event.look) member.look = event.look;
        if ((greeting || event.kind == Kind::status) && event.status) {
            // Stored as plain off, so the table does not reveal the pretence.
            member.status = *event.status == OfficeStatus::pretendOff ? OfficeStatus::off : *event.status;
        }
    }
    return applied;
}

std::string MeetSeats::shownName(const MeetMembers& members, const std::string& member, const std::string& name,
                                 const std::string& mine) {
    const std::string composed = tessel::text::composed(name);
    const bool taken = composed == tessel::text::composed(mine) ||
                       std::any_of(members.begin(), members.end(), [&](const auto& entry) {
                           return entry.first != member && tessel::text::composed(entry.second.name) == composed;
                       });
    // A sender "Fox" whose id starts with 3fa9 is shown as "Fox #3fa9" when the user is also
    // "Fox".
    return taken ? name + " #" + member.substr(0, 4) : name;
}

std::vector<MeetMember> MeetSeats::row(const MeetMembers& members, double now) {
    std::vector<std::pair<std::u32string, MeetMember>> recent;
    for (const auto& [id, member] : members) {
        // Exactly 2,700 seconds is already too old. The member is left out of the row but stays in
        // the table.
        if (now - member.heard < forgetAfter) recent.emplace_back(composedScalars(member.name), member);
    }
    std::sort(recent.begin(), recent.end(), [](const auto& a, const auto& b) {
        // Ids are unique, so members with equal names keep a steady order.
        return a.first != b.first ? a.first < b.first : a.second.id < b.second.id;
    });
    std::vector<MeetMember> seated;
    // The cut follows the sort: of 14 recent members, the last three by name go unseated, however
    // lately they spoke.
    for (std::size_t i = 0; i < recent.size() && i < seats; ++i) seated.push_back(std::move(recent[i].second));
    return seated;
}

}  // namespace kettlemoor
