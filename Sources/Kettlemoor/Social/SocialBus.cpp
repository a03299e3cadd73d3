/*
 * Keeps the user's line of the day in the settings, builds the day's note from it together with
 * the fortune and lunch, and passes that note to online friends and the remote meet. In the other
 * direction it files friends' notes for their profile cards and forwards their doodles to the
 * display callback. The link, meet, prompt and doodle display are callbacks set from outside, and
 * each is tested before use, so the hub also works with some of them absent.
 */
#include "Kettlemoor/Social/SocialBus.hpp"

#include <algorithm>

#include "Kettlemoor/App/Fortune.hpp"
#include "Kettlemoor/App/GroupDraw/SocialText.hpp"
#include "Kettlemoor/App/Office/Lunch.hpp"
#include "Kettlemoor/App/WorkHours.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/RemoteMeet.hpp"
#include "TesselCore/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr const char* kLineKey = "social.line";
constexpr const char* kLineDayKey = "social.lineDay";
// Notes and doodles need a friend whose hello announced at least this version.
constexpr std::int64_t kNotesVersion = 2;

// An event whose only payload is the note or the doodle; the meet fills in the name.
bool postToMeet(MeetEvent::Kind kind, std::optional<FriendNote> note, std::optional<Doodle> doodle) {
    MeetEvent event;
    event.kind = kind;
    event.note = std::move(note);
    event.doodle = std::move(doodle);
    return RemoteMeet::shared().send(std::move(event), std::nullopt, false);
}

}  // namespace

SocialBus::SocialBus(std::shared_ptr<platform::SettingsStore> defaults, const Lunch& lunch,
                     const platform::Clock& clock)
    : defaults_(std::move(defaults)), lunch_(lunch), clock_(clock) {}

SocialBus& SocialBus::shared() {
    // The meet callbacks are set inside the static's initializer, so they are in place, once,
    // before a caller gets the hub.
    static SocialBus& bus = []() -> SocialBus& {
        static SocialBus made(AppDefaults::store(), Lunch::shared(), platform::SystemClock::shared());
        made.setMeet({.note = [](const FriendNote& note) { return postToMeet(MeetEvent::Kind::note, note, {}); },
                      .doodle = [](const Doodle& doodle) { return postToMeet(MeetEvent::Kind::doodle, {}, doodle); }});
        return made;
    }();
    return bus;
}

// Gives a copy, so the result stays valid when the friends list is replaced later.
std::optional<SocialFriend> SocialBus::findFriend(std::string_view id) const {
    const auto& list = friends.get();
    const auto found = std::ranges::find(list, id, &SocialFriend::id);
    if (found == list.end()) return std::nullopt;
    return *found;
}

bool SocialBus::speaks(std::string_view id, std::int64_t version) const {
    const std::string key(id);
    // Being online is checked first because an entry in versions alone does not prove that the
    // link is up. An online friend with no entry yet speaks no version.
    if (!online.get().contains(key)) return false;
    const auto found = versions.find(key);
    return found != versions.end() && found->second >= version;
}

void SocialBus::setLink(Link link) { link_ = std::move(link); }

bool SocialBus::send(const nlohmann::ordered_json& message, const std::string& to) const {
    if (!link_) return false;
    std::string json;
    try {
        json = message.dump();
    } catch (const nlohmann::json::exception&) {
        return false;  // a text that is not UTF-8: nothing goes out
    }
    return link_(to, json);
}

nlohmann::ordered_json SocialBus::message(std::string_view kind, nlohmann::ordered_json value) {
    nlohmann::ordered_json wrapped = nlohmann::ordered_json::object();
    wrapped["_0"] = std::move(value);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out[std::string(kind)] = std::move(wrapped);
    return out;
}

void SocialBus::setMeet(Meet meet) { meet_ = std::move(meet); }

std::string SocialBus::todayLine(double now) const {
    // A line from an earlier day is not deleted; it just stops matching, so it disappears at the
    // change of day without a timer.
    if (defaults_->string(kLineDayKey) != WorkHours::day(now)) return "";
    return defaults_->string(kLineKey).value_or("");
}

void SocialBus::setTodayLine(std::string_view text, double now) {
    // Both keys must be saved before shareNote, which reads the line back from the settings
    // through myNote and todayLine.
    defaults_->set(kLineKey, SocialText::clean(text, FriendNote::maxLine));
    defaults_->set(kLineDayKey, WorkHours::day(now));
    willChange.emit();
    shareNote();
}

void SocialBus::setLinePrompt(LinePrompt prompt) { linePrompt_ = std::move(prompt); }

void SocialBus::askLine() {
    if (!linePrompt_) return;
    // The clock is read again after the prompt returns, so a line asked for at 23:59 and confirmed
    // at 00:01 is saved for the new day.
    if (const auto typed = linePrompt_(todayLine(clock_.now()))) setTodayLine(*typed, clock_.now());
}

FriendNote SocialBus::myNote(double now) const {
    FriendNote note;
    note.day = WorkHours::day(now);
    if (auto line = todayLine(now); !line.empty()) note.line = std::move(line);
    note.fortune = Fortune::today(now, *defaults_).draw;
    // The last lunch pick may be days old, so it counts only if it falls on the note's own day.
    if (const auto pick = lunch_.last(); pick && WorkHours::day(pick->date) == note.day) note.lunch = pick->menu.name;
    return note;
}

void SocialBus::shareNote() {
    // The note is built once, so the friends and the meet get the same content even if the day
    // changes during the loop.
    const FriendNote note = myNote(clock_.now());
    const auto wire = message("note", nlohmann::ordered_json(note));
    for (const auto& id : online.get()) {  // a std::set: ascending ids
        // The result of send is not used: a friend whose link refuses the message does not keep
        // the others from getting it.
        if (speaks(id, kNotesVersion)) send(wire, id);
    }
    if (meet_.note) meet_.note(note);
}

std::optional<FriendCard> SocialBus::card(std::string_view id) const {
    auto friendFound = findFriend(id);
    if (!friendFound) return std::nullopt;
    FriendCard card;
    card.name = friendFound->nickname;
    // Status is shown only for a friend who is online, while a note already received stays on the
    // card after the friend leaves.
    if (online.get().contains(friendFound->id)) card.status = friendFound->status;
    if (const auto note = notes.get().find(friendFound->id); note != notes.get().end()) card.note = note->second;
    return card;
}

void SocialBus::received(const FriendNote& note, const std::string& from) {
    // The map is copied, changed and put back through set, so the change goes through the
    // published value as a whole.
    auto kept = notes.get();
    if (auto cleaned = FriendNote::received(note)) {
        kept[from] = std::move(*cleaned);
    } else {
        // A refused note also removes the friend's earlier one, so the card does not go on showing
        // a note that has been superseded.
        kept.erase(from);
    }
    notes.set(std::move(kept));
}

void SocialBus::setDoodleShow(DoodleShow show) { doodleShow_ = std::move(show); }

void SocialBus::received(const Doodle& doodle, const std::string& from) {
    const auto accepted = Doodle::received(doodle);
    // A doodle that comes before a display is set is dropped, not queued.
    if (!accepted || !doodleShow_) return;
    const auto sender = findFriend(from);
    doodleShow_(*accepted, sender ? sender->nickname : tessel::L("친구"), from);
}

}  // namespace kettlemoor
