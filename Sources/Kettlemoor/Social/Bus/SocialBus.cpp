// Social/Bus holds the hub and its dispatch, friends, the talk log.
#include "Kettlemoor/Social/Bus/SocialBus.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Services/Draws/Fortune.hpp"
#include "Kettlemoor/Services/Draws/Lunch.hpp"
#include "Kettlemoor/Models/WorkHours.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Social/Core/SocialRecords.hpp"
#include "Kettlemoor/Services/Text/SocialText.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

constexpr const char* kLineKey = "social.line";
constexpr const char* kLineDayKey = "social.lineDay";
constexpr const char* kOnKey = "social.on";
constexpr const char* kNicknameKey = "social.nickname";
constexpr const char* kInstallIDKey = "social.installID";
constexpr const char* kFriendsKey = "social.friends";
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

// Building the hub loads the friends but brings up no node; sync() does that. The outbox's hooks
// read versions and features_ when called, so features set later still take effect.
SocialBus::SocialBus(std::shared_ptr<platform::SettingsStore> defaults, const Lunch& lunch,
                     platform::MainQueue& queue, FriendKeys keys)
    : defaults_(std::move(defaults)),
      lunch_(lunch),
      queue_(queue),
      keys_(std::move(keys)),
      outbox_(queue, {.send =
                          [this](const std::string& id, const ChatOutbox::Line& line) {
                              return send(SocialMessage::Chat{.text = line.text, .id = line.id}, id);
                          },
                      .confirms =
                          [this](const std::string& id) {
                              const auto version = versions.find(id);
                              // A friend whose version is unknown counts as confirming, so its
                              // line stays queued until a confirmation or confirmsKnown() settles
                              // it. At version 3 a line is delivered as soon as the link takes it,
                              // at version 4 only once confirmed.
                              return version == versions.end() || version->second >= chatSeenVersion;
                          },
                      .delivered =
                          [this](const std::string& id, const ChatOutbox::Line& line) {
                              if (features_.chatDelivered) features_.chatDelivered(id, line.id);
                          }}),
      self_(std::make_shared<SocialBus*>(this)) {
    friends.set(loadFriends());
}

SocialBus::~SocialBus() { end(); }

void SocialBus::end() {
    *self_ = nullptr;
    bag_.clear();
    // Without a maker a later sync() has nothing to build a node from.
    nodeMaker_ = nullptr;
    // Moving the node out leaves node_ empty before stop() runs, so node() gives nothing meanwhile
    // and the destructor's second call to end() finds no node to stop.
    if (auto node = std::move(node_)) node->stop();
}

SocialBus& SocialBus::shared() {
    // The hub and its meet hooks are set up inside one static initialiser, so no caller gets the
    // hub before the hooks are in place, and they are set just once.
    static SocialBus& bus = []() -> SocialBus& {
        static SocialBus made(AppDefaults::store(), Lunch::shared(), platform::MainQueue::shared(),
                              // Keys made during the test run never reach the keyring.
                              SocialQA::active ? FriendKeys::memory() : FriendKeys::keychain());
        made.setMeet({.note = [](const FriendNote& note) { return postToMeet(MeetEvent::Kind::note, note, {}); },
                      .doodle = [](const Doodle& doodle) { return postToMeet(MeetEvent::Kind::doodle, {}, doodle); }});
        return made;
    }();
    return bus;
}

std::optional<SocialFriend> SocialBus::findFriend(std::string_view id) const {
    const auto& list = friends.get();
    const auto found = std::ranges::find(list, id, &SocialFriend::id);
    if (found == list.end()) return std::nullopt;
    // A copy, so it stays usable after the published list is replaced.
    return *found;
}

// An unknown version answers no here, the opposite of the outbox's confirms hook: a message that
// needs a version is held back until the friend's hello has told it.
bool SocialBus::speaks(std::string_view id, std::int64_t version) const {
    const std::string key(id);
    if (!online.get().contains(key)) return false;
    const auto found = versions.find(key);
    return found != versions.end() && found->second >= version;
}

std::string SocialBus::nameOf(const std::string& id) const {
    const auto sender = findFriend(id);
    return sender ? sender->nickname : tessel::L("친구");
}

std::string SocialBus::nickname() const {
    auto typed = defaults_->string(kNicknameKey).value_or("");
    // The character's name stands in only for a missing or empty setting. A typed nickname that
    // cleaning empties goes straight to the general word below.
    if (typed.empty() && features_.characterName) typed = features_.characterName();
    auto cleaned = SocialText::clean(typed, nicknameMax);
    return cleaned.empty() ? tessel::L("친구") : cleaned;
}

std::string SocialBus::installID() {
    // An empty stored id counts as none and is replaced.
    if (auto stored = defaults_->string(kInstallIDKey); stored && !stored->empty()) return *stored;
    auto made = platform::newUUID();
    defaults_->set(kInstallIDKey, made);
    return made;
}

bool SocialBus::available() const {
    return SocialQA::active || (features_.nearbyAvailable && features_.nearbyAvailable());
}

bool SocialBus::wanted() const { return defaults_->boolean(kOnKey).value_or(false) && available(); }

void SocialBus::sync() {
    const bool want = wanted();
    // Nothing happens when the state already matches, so repeated calls neither restart a running
    // node nor stop one twice.
    if (want == isOn.get()) return;
    if (want) {
        up();
    } else {
        down();
    }
}

void SocialBus::setNodeMaker(NodeMaker maker) { nodeMaker_ = std::move(maker); }
void SocialBus::setFeatures(Features features) { features_ = std::move(features); }
void SocialBus::setPairing(PairingHandlers handlers) { pairing_ = std::move(handlers); }
void SocialBus::setLink(Link link) { link_ = std::move(link); }
void SocialBus::setMeet(Meet meet) { meet_ = std::move(meet); }

void SocialBus::later(double seconds, std::function<void(SocialBus&)> work) {
    // Finished timers are dropped on each call, which keeps the list from growing for as long as
    // the hub runs.
    std::erase_if(timers_, [](const platform::Cancellable& timer) { return !timer.pending(); });
    timers_.push_back(queue_.after(seconds, [this, work = std::move(work)] { work(*this); }));
}

std::vector<SocialFriend> SocialBus::loadFriends() const {
    const auto data = defaults_->data(kFriendsKey);
    if (!data) return {};
    try {
        // The list loads as a whole or not at all: a JSON error in parsing or in converting one
        // record gives an empty list.
        return tessel::jsondepth::parseOrThrow(*data).get<std::vector<SocialFriend>>();
    } catch (const nlohmann::json::exception&) {
        return {};
    }
}

void SocialBus::saveFriends(std::vector<SocialFriend> list) {
    // The published list changes first and keeps the new value even when the text below cannot be
    // encoded and nothing is stored.
    friends.set(std::move(list));
    std::string json;
    try {
        json = nlohmann::json(friends.get()).dump();
    } catch (const nlohmann::json::exception&) {
        return;  // a text that is not UTF-8: the stored list stays as it was
    }
    defaults_->set(kFriendsKey, platform::SettingsValue::Data(json.begin(), json.end()));
}

std::string SocialBus::todayLine(double now) const {
    // A day never stored differs from every day, so it gives "" too. An old line is not erased at
    // midnight; it merely stops counting.
    if (defaults_->string(kLineDayKey) != WorkHours::day(now)) return "";
    return defaults_->string(kLineKey).value_or("");
}

void SocialBus::setTodayLine(std::string_view text, double now) {
    // Line and day are both stored before shareNote(), because the note is built from these
    // settings. A text that cleans to nothing is stored as "", and the note then goes out without
    // a line.
    defaults_->set(kLineKey, SocialText::clean(text, FriendNote::maxLine));
    defaults_->set(kLineDayKey, WorkHours::day(now));
    willChange.emit();
    shareNote();
}

void SocialBus::setLinePrompt(LinePrompt prompt) { linePrompt_ = std::move(prompt); }

void SocialBus::askLine() {
    if (!linePrompt_) return;
    // The clock is read again after the prompt, which may stay open past midnight: a line asked
    // for at 23:59 and entered at 00:01 is saved for the new day. Cancelling saves nothing, while
    // an empty answer clears the line.
    if (const auto typed = linePrompt_(todayLine(clock().now()))) setTodayLine(*typed, clock().now());
}

FriendNote SocialBus::myNote(double now) const {
    FriendNote note;
    note.day = WorkHours::day(now);
    if (auto line = todayLine(now); !line.empty()) note.line = std::move(line);
    note.fortune = Fortune::today(now, *defaults_).draw;
    // The last lunch pick may be from an earlier day, so it joins the note only when its own date
    // falls on the note's day.
    if (const auto pick = lunch_.last(); pick && WorkHours::day(pick->date) == note.day) note.lunch = pick->menu.name;
    return note;
}

void SocialBus::shareNote() {
    // Built once, so all friends and the meet get the same note even if the day turns during the
    // loop.
    const FriendNote note = myNote(clock().now());
    const SocialMessage wire = SocialMessage::Note{note};
    for (const auto& id : online.get()) {  // a std::set: ascending ids
        if (speaks(id, kNotesVersion)) send(wire, id);
    }
    if (meet_.note) meet_.note(note);
}

std::optional<FriendCard> SocialBus::card(std::string_view id) const {
    auto friendFound = findFriend(id);
    if (!friendFound) return std::nullopt;
    FriendCard card;
    card.name = friendFound->nickname;
    // The record holds a status for offline friends too, so it is shown only while the link is up.
    // The note below does not depend on that.
    if (online.get().contains(friendFound->id)) card.status = friendFound->status;
    if (const auto note = notes.get().find(friendFound->id); note != notes.get().end()) card.note = note->second;
    return card;
}

void SocialBus::received(const FriendNote& note, const std::string& from) {
    // The change is made on a copy and published in one step, so watchers see the finished map.
    auto kept = notes.get();
    if (auto cleaned = FriendNote::received(note)) {
        kept[from] = std::move(*cleaned);
    } else {
        // A note that is not accepted also removes the friend's earlier one, so the card does not
        // go on showing outdated content.
        kept.erase(from);
    }
    notes.set(std::move(kept));
}

void SocialBus::setDoodleShow(DoodleShow show) { doodleShow_ = std::move(show); }

void SocialBus::received(const Doodle& doodle, const std::string& from) {
    const auto accepted = Doodle::received(doodle);
    if (!accepted || !doodleShow_) return;
    // The accepted form is shown, not the doodle as it arrived, and the sender's id serves as the
    // seat.
    doodleShow_(*accepted, nameOf(from), from);
}

}  // namespace kettlemoor
