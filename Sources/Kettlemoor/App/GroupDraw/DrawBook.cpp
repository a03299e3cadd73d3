// App/GroupDraw holds the group draw.
#include "Kettlemoor/App/GroupDraw/DrawBook.hpp"

#include <algorithm>

#include "Kettlemoor/Services/Draws/DrawRules.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

// A draw stops running when it is ended or when 10,800 seconds have passed, the last second
// excluded.
bool DrawBook::running(const DrawRecord& record, double now) {
    return !record.ended && now - record.at < runningSeconds;
}

std::optional<DrawBook::Refusal> DrawBook::add(DrawRecord record, double now) {
    // Pruning first means a draw past its 24 hours no longer counts as a duplicate.
    prune(now);
    const bool booked = std::any_of(records.begin(), records.end(),
                                    [&](const DrawRecord& r) { return r.share.id == record.share.id; });
    if (booked) return Refusal::duplicate;
    if (const auto refused = refusal(record.sender, now)) return refused;
    // Only a booked draw leaves a date, so refused attempts do not use up the hourly limit.
    made[record.sender].push_back(now);
    records.push_back(std::move(record));
    // The oldest records go first: with 61, the first one is erased. Their dates in made stay, so
    // the hourly count is not affected.
    if (records.size() > maxRecords) records.erase(records.begin(), records.end() - static_cast<std::ptrdiff_t>(maxRecords));
    return std::nullopt;
}

std::optional<DrawBook::Refusal> DrawBook::refusal(const std::string& sender, double now) const {
    // With two draws running a third is allowed; with three the next is refused.
    if (live(sender, now) > maxRunning - 1) return Refusal::tooMany;
    const auto dates = made.find(sender);
    if (dates == made.end()) return std::nullopt;
    const auto recent = std::count_if(dates->second.begin(), dates->second.end(),
                                      [now](double date) { return now - date < hourSeconds; });
    if (recent >= maxPerHour) return Refusal::tooFast;
    return std::nullopt;
}

int DrawBook::live(const std::string& sender, double now) const {
    return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const DrawRecord& r) {
        return r.sender == sender && running(r, now);
    }));
}

void DrawBook::prune(double now) {
    std::erase_if(records, [now](const DrawRecord& r) { return now - r.at >= keptSeconds; });
    for (auto it = made.begin(); it != made.end();) {
        std::erase_if(it->second, [now](double date) { return now - date >= hourSeconds; });
        // erase() returns the next entry, so the loop must not advance again. Senders without a
        // recent date are dropped to keep the map small.
        it = it->second.empty() ? made.erase(it) : std::next(it);
    }
}

void DrawBook::end(const std::string& id) {
    const auto found = std::find_if(records.begin(), records.end(), [&](const DrawRecord& r) { return r.share.id == id; });
    // An ended draw frees its running slot but stays in the book, where its id still blocks a
    // duplicate.
    if (found != records.end()) found->ended = true;
}

void DrawBook::remove(const std::string& id) {
    std::erase_if(records, [&](const DrawRecord& r) { return r.share.id == id; });
}

std::set<std::string> DrawBook::crowns(double now) const {
    std::set<std::string> winners;
    for (const auto& record : records) {
        if (!running(record, now) || record.share.items.empty()) continue;
        // The winner is not stored in the record but worked out again from the share.
        const auto winner = static_cast<std::size_t>(DrawRules::plan(record.share).winner);
        // A negative winner becomes a huge number in the cast above, so this one test covers both
        // ends.
        if (winner < record.share.items.size()) winners.insert(record.share.items[winner]);
    }
    return winners;
}

std::string refusalNotice(DrawBook::Refusal refusal) {
    if (refusal == DrawBook::Refusal::tooMany)
        return tessel::L("동시에 %lld개까지예요. 기록에서 하나를 끝내 주세요", DrawBook::maxRunning);
    return tessel::L("한 시간에 %lld개까지 뽑을 수 있어요", DrawBook::maxPerHour);
}

}  // namespace kettlemoor
