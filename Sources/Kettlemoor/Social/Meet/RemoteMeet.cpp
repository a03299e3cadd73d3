/*
 * Runs the user's side of a meet as a loop of polls on the main thread. refresh turns the switch
 * and the room code into keys and a phase and starts a poll; its answer goes through answered to
 * receive, and schedule sets the timer for the next one. Outgoing events pass through send, which
 * needs the keys that refresh makes. pending_ tracks lines until a post's answer, their return in
 * a poll or a timeout settles them. primed_ separates the first batch, which is history, from
 * news.
 */
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Services/Text/SocialText.hpp"
#include "Kettlemoor/Social/FriendVisit/FriendVisit.hpp"
#include "Kettlemoor/Services/Bubbles/SpeechBubbleCenter.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Social/Meet/MeetCode.hpp"
#include "Kettlemoor/Social/Meet/MeetRelay.hpp"
#include "Kettlemoor/Social/Meet/MeetRelayClient.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Social/Bus/TalkLog.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using Kind = MeetEvent::Kind;

// Seconds between the user's own greetings: the ordinary repeat, and the shorter gap that applies
// when a new member appears.
constexpr double kGreetAgain = 1'200;
constexpr double kGreetNewFace = 60;
constexpr double kPendingSeconds = 20;
constexpr double kLineGap = 1;
constexpr double kTypingGap = 30;
// Used for a 429 or 503 whose body names no rest of its own.
constexpr double kBusyWait = 60;
constexpr std::size_t kMostCards = 48;
constexpr std::size_t kSecretLength = 32;
constexpr std::int64_t kEmoteCoins = 2;
constexpr std::int64_t kEmoteCoinCap = 30;

// Tries the stored nickname, then the dog's name, then a fixed word; a name that cleaning empties
// counts as missing. It runs for each event sent, so a new nickname applies from the next one.
std::string defaultNickname() {
    const auto stored = AppDefaults::store()->string("social.nickname");
    std::string name = SocialText::clean(stored.value_or(""), MeetWire::maxName);
    if (name.empty()) name = SocialText::clean(AppSettings::shared().dogName(), MeetWire::maxName);
    return name.empty() ? tessel::L("친구") : name;
}

MeetEvent event(Kind kind) {
    MeetEvent made;
    made.kind = kind;
    return made;
}

// Sets one optional field through a pointer to member. T is deduced from both the field and the
// value, so the value must have the field's exact type: a std::string for text, not a literal.
template <class T>
MeetEvent event(Kind kind, std::optional<T> MeetEvent::*field, T value) {
    MeetEvent made = event(kind);
    made.*field = std::move(value);
    return made;
}

// The kinds left out here are still sent, but the user's own log shows no entry for them.
bool logsOwn(Kind kind) {
    return kind != Kind::hello && kind != Kind::presence && kind != Kind::bye && kind != Kind::note &&
           kind != Kind::typing;
}

}  // namespace

RemoteMeet::RemoteMeet(std::shared_ptr<platform::SettingsStore> defaults, const platform::Clock& clock,
                       MeetCodeStore store)
    : codeStore(std::move(store)),
      nickname(defaultNickname),
      myStatus([] { return SocialBus::shared().myStatus.get(); }),
      announce([](const std::string& line) {
          SpeechOptions options;
          options.repeats = true;
          SpeechBubbleCenter::shared().say(line, "system", options);
      }),
      defaults_(std::move(defaults)),
      clock_(clock) {}

RemoteMeet& RemoteMeet::shared() {
    // The lambda makes the wiring run once, together with the construction. Code called from it
    // must use made, because calling shared() here would enter the same static's initialisation
    // again.
    static RemoteMeet& meet = [] () -> RemoteMeet& {
        static RemoteMeet made(AppDefaults::store());
        made.relay = MeetRelayClient::relay();
        made.quiet = [] { return FriendVisit::quiet(); };
        made.emoteReward = [] {
            if (SeasonCenter::shared().isOn()) PetModel::shared().bonus(kEmoteCoins, kEmoteCoinCap);
        };
        wireLive(made);
        // The notes and doodles the hub shares reach the room through the meet.
        SocialBus::shared().setMeet({
            .note = [](const FriendNote& note) { return made.send(event(Kind::note, &MeetEvent::note, note), std::nullopt, false); },
            .doodle = [](const Doodle& doodle) { return made.send(event(Kind::doodle, &MeetEvent::doodle, doodle), std::nullopt, false); },
        });
        return made;
    }();
    return meet;
}

platform::SettingsStore& RemoteMeet::defaults() {
    if (!defaults_) defaults_ = AppDefaults::store();
    return *defaults_;
}

TalkLog& RemoteMeet::talk() { return talk_ ? *talk_ : TalkLog::shared(); }

// Looks in memory, then in the code store, then in the old setting, and makes a new secret last. A
// stored secret of the wrong length is replaced, not used.
std::string RemoteMeet::memberSecret() {
    if (secret_ && secret_->size() == kSecretLength) return *secret_;
    std::optional<std::string> stored = codeStore.loadSecret();
    if (!stored) {
        // A secret an earlier version left in the settings moves to the code store once.
        const auto legacy = defaults().string(legacySecretKey);
        if (legacy && legacy->size() == kSecretLength) {
            // Saved before the setting is removed, so that a stop between the two steps leaves a
            // copy to find.
            codeStore.saveSecret(*legacy);
            defaults().remove(legacySecretKey);
            stored = legacy;
        }
    }
    if (!stored || stored->size() != kSecretLength) {
        stored = MeetKeys::newMember();
        codeStore.saveSecret(*stored);
    }
    secret_ = stored;
    return *secret_;
}

void RemoteMeet::setOn(bool on) {
    defaults().set(onKey, platform::SettingsValue(on));
    isOn.set(on);
    // What arrived while the switch was off is logged as history and not announced.
    primed_ = false;
    // never fails every waiting line. An answer that comes later finds no entry in pending_ and
    // changes nothing.
    if (!on) failPending(never);
    refresh();
}

void RemoteMeet::restore() {
    const bool on = defaults().boolean(onKey).value_or(false);
    const std::optional<std::string> stored = codeStore.load ? codeStore.load() : std::nullopt;
    // Without a change there is nothing to restart, and the keys and the running timer stay as
    // they are.
    if (on == isOn.get() && stored == code.get()) return;
    isOn.set(on);
    code.set(stored);
    keys_.reset();
    primed_ = false;
    refresh();
}

// Brings phase, keys and polling in line with the switch and the room; call it after changing
// either. It makes keys only when there are none, so a changed code needs keys_ reset first.
void RemoteMeet::refresh() {
    timer_.cancel();
    if (isOn.get() && code.get()) {
        if (!keys_) keys_.emplace(*code.get());
        // Only an idle phase moves to waiting; a live or resting one stays until the next answer.
        if (phase.get() == MeetPhase::off() || phase.get() == MeetPhase::noRoom()) phase.set(MeetPhase::waiting());
        poll();
        return;
    }
    if (isOn.get()) {
        phase.set(MeetPhase::noRoom());
        keys_.reset();
    } else {
        phase.set(MeetPhase::off());
    }
    if (!members.get().empty()) members.set({});
}

void RemoteMeet::join(std::string_view text) {
    const auto normalized = MeetCode::normalized(text);
    if (!normalized) return;
    // The old room's bye needs the old secret and keys, so leaving comes before both are replaced.
    if (code.get()) leave();
    // Every join enters the room as a new member.
    secret_ = MeetKeys::newMember();
    codeStore.saveSecret(*secret_);
    codeStore.save(*normalized);
    code.set(*normalized);
    keys_.reset();
    // The cursor belongs to one room, so a new room is read from 0.
    after_ = 0;
    primed_ = false;
    log.set({});
    notes.set({});
    cardOrder_.clear();
    members.set({});
    // Has to come before the greeting, because send refuses everything while keys_ is empty. With
    // the switch off no keys are made, and the greeting and the note are not sent.
    refresh();
    hello(Kind::hello);
    send(event(Kind::note, &MeetEvent::note, SocialBus::shared().myNote(clock_.now())), std::nullopt, false);
}

void RemoteMeet::leave() {
    // Goes first, while the keys still exist; send lets a bye through even when the relay asked
    // for a rest.
    send(event(Kind::bye), std::nullopt, false);
    codeStore.remove();
    code.set(std::nullopt);
    keys_.reset();
    failPending(never);
    log.set({});
    notes.set({});
    cardOrder_.clear();
    members.set({});
    refresh();
}

bool RemoteMeet::send(MeetEvent event, const std::optional<std::string>& lineID, bool live) {
    event.name = nickname();
    if (!isOn.get() || !keys_) return false;
    if (phase.get() == MeetPhase::resting() && event.kind != Kind::bye) return false;
    // The user's own event passes the same rules as a received one, so the log shows what the
    // others get.
    const auto cleaned = MeetWire::clean(event);
    if (!cleaned) return false;
    const std::string secret = memberSecret();
    const auto sealed = MeetWire::seal(*cleaned, *keys_, MeetKeys::memberID(secret));
    if (!sealed || !relay.post) return false;
    nlohmann::json body = {{"room", keys_->room}, {"member", secret}, {"data", *sealed}};
    if (cleaned->kind == Kind::bye) body["leave"] = true;
    if (live) body["live"] = true;

    if (lineID) {
        pending_[*lineID] = clock_.uptime();
        // A line sent again already has its entry, which only returns to pending; a second entry
        // would show it twice.
        if (talk().has(*lineID)) {
            talk().mark(*lineID, TalkState::pending);
        } else {
            append(cleaned->name, MeetWire::describe(*cleaned), true, lineID);
        }
    } else if (logsOwn(cleaned->kind)) {
        append(cleaned->name, MeetWire::describe(*cleaned), true, std::nullopt);
    }

    // Holds no ownership: once the meet is destroyed, lock gives null and the answer is dropped.
    std::weak_ptr<RemoteMeet*> weak = self_;
    relay.post(body.dump(), [weak, lineID](std::optional<int> status) {
        // Without a status it is unknown whether the line arrived. It stays pending until a poll
        // returns it or the timeout fails it.
        if (!lineID || !status) return;
        platform::MainQueue::shared().post([weak, id = *lineID, status] {
            const auto meet = weak.lock();
            // Erasing first lets only one outcome count: a line already settled by a poll or the
            // timeout keeps its mark.
            if (!meet || !(*meet)->pending_.erase(id)) return;
            (*meet)->talk().mark(id, *status == 200 ? TalkState::sent : TalkState::failed);
        });
    });
    return true;
}

bool RemoteMeet::sendLine(std::string_view text, const std::optional<std::string>& again) {
    const std::string line = MeetWire::chat(text);
    if (line.empty()) return false;
    const double now = clock_.uptime();
    // After a line at 100.0 s a new one is refused at 100.6 s and taken at 101.0 s. Sending a
    // failed line again skips this gap.
    if (!again && now - lastLine_ < kLineGap) return false;
    // Keeping the id on a repeat lets receivers drop the line if the first attempt did reach them.
    const std::string id = again.value_or(platform::newUUID());
    MeetEvent said = event(Kind::line, &MeetEvent::text, line);
    said.id = id;
    if (!send(std::move(said), id, false)) return false;
    lastLine_ = now;
    // Clears the typing gap, so the next key press after a sent line can signal at once.
    lastTyping_ = never;
    return true;
}

void RemoteMeet::typed() {
    const double now = clock_.uptime();
    // The version starts at 1 and is learned from a poll, so no typing signal goes out before an
    // answer reports 2 or more.
    if (relayVersion_ < 2 || now - lastTyping_ < kTypingGap) return;
    if (send(event(Kind::typing), std::nullopt, true)) lastTyping_ = now;
}

void RemoteMeet::sendEmote(const std::string& emote) {
    send(event(Kind::emote, &MeetEvent::text, emote), std::nullopt, false);
    if (emoteReward) emoteReward();
}

void RemoteMeet::sendHit(std::int64_t item, const std::string& member) {
    MeetEvent hit = event(Kind::hit, &MeetEvent::item, item);
    hit.target = member;
    send(std::move(hit), std::nullopt, false);
}

void RemoteMeet::sendKnockOut(std::int64_t seconds) {
    // A duration outside 1 to 10 seconds is refused later, by clean within send.
    if (!hasRoom()) return;
    send(event(Kind::ko, &MeetEvent::seconds, seconds), std::nullopt, false);
}

void RemoteMeet::hello(Kind kind) {
    const OfficeStatus status = myStatus();
    const OfficeStatus sent = status == OfficeStatus::pretendOff ? OfficeStatus::off : status;
    // The time is noted only when the greeting went out; otherwise receive tries again after a
    // later answer.
    if (send(event(kind, &MeetEvent::status, sent), std::nullopt, false)) lastHello_ = clock_.uptime();
}

void RemoteMeet::append(const std::string& name, const std::string& text, bool mine,
                        const std::optional<std::string>& lineID) {
    auto entries = log.get();
    entries.push_back({platform::newUUID(), name, text, mine});
    // Keeps the newest 20: the 21st entry pushes out the first.
    if (entries.size() > logLength) entries.erase(entries.begin(), entries.end() - static_cast<std::ptrdiff_t>(logLength));
    log.set(std::move(entries));
    TalkEntry entry = talk().entry("meet", name, text, mine, false);
    // The id links the entry to its line, so later marks can find it.
    entry.msgID = lineID;
    if (lineID) entry.state = TalkState::pending;
    talk().add(std::move(entry));
}

bool RemoteMeet::watched() const { return !watchers.empty() || (seats.shown && seats.shown()); }

void RemoteMeet::poll() {
    // One poll at a time. When this returns because one is running, that poll's answer schedules
    // the next.
    if (!isOn.get() || !keys_ || polling_ || !relay.poll) return;
    polling_ = true;
    // The callback runs on the client's thread, so it gets copies and does not read members that
    // the main thread may change.
    const MeetKeys keys = *keys_;
    const std::string secret = memberSecret();
    const std::string me = MeetKeys::memberID(secret);
    const std::int64_t after = after_;
    std::weak_ptr<RemoteMeet*> weak = self_;
    relay.poll(after, keys.room, secret, [weak, keys, me, after](std::optional<int> status, std::optional<std::string> body) {
        std::optional<MeetWire::Taken> taken;
        if (status == 200 && body) taken = MeetWire::take(*body, me, after, keys);
        const auto rest = MeetWire::rest(body, status);
        // An unreadable 200 counts as no answer.
        const std::optional<int> shown = taken ? std::optional<int>(200) : status == 200 ? std::nullopt : status;
        // Only the finished result crosses to the main thread. The room goes with it, so that
        // answered can tell whether it still applies.
        platform::MainQueue::shared().post([weak, shown, taken, rest, room = keys.room] {
            if (const auto meet = weak.lock()) (*meet)->answered(shown, taken, rest, room);
        });
    });
}

void RemoteMeet::answered(std::optional<int> status, const std::optional<MeetWire::Taken>& taken,
                          std::optional<double> rest, const std::string& room) {
    // Cleared before any return below; left set, it would block all later polls.
    polling_ = false;
    if (!isOn.get() || !keys_) return;
    // The user changed rooms while the request was under way, so its events and cursor are dropped
    // and the new room is polled at once.
    if (room != keys_->room) {
        poll();
        return;
    }
    if (rest) {
        phase.set(MeetPhase::resting());
        wait_ = *rest;
    } else {
        if (!status) {
            phase.set(MeetPhase::waiting());
        } else if (*status == 200) {
            phase.set(MeetPhase::live(taken ? taken->members : 0));
        } else if (*status == 403) {
            phase.set(MeetPhase::full());
        } else {
            phase.set(MeetPhase::waiting());
        }
        // A busy relay without a stated rest gets 60 seconds, a readable reply sets its own wait,
        // and anything else adds none.
        wait_ = status == 429 || status == 503 ? kBusyWait : taken ? taken->wait : 0;
    }
    if (taken) {
        ignored_ += taken->ignored;
        after_ = taken->seq;
        relayVersion_ = taken->relay;
        roomSize_ = taken->members;
        // A line that comes back in a poll has arrived, even if the answer to its post was lost.
        for (const auto& id : taken->mine) {
            pending_.erase(id);
            talk().mark(id, TalkState::sent);
        }
        receive(taken->events, taken->typing);
        // Set only after receive, which must still see the first batch as history.
        primed_ = true;
    }
    // Runs after the returned lines are settled, so those cannot fail here. At uptime 500 a line
    // sent before 480 fails and one sent at exactly 480 waits on.
    failPending(clock_.uptime() - kPendingSeconds);
    schedule();
}

void RemoteMeet::failPending(double olderThan) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Needs its own test, since no time is less than negative infinity.
        if (olderThan == never || it->second < olderThan) {
            talk().mark(it->first, TalkState::failed);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void RemoteMeet::schedule() {
    timer_.cancel();
    const double seconds = MeetRelay::nextPoll(watched(), roomSize_, wait_);
    // Kept so that hurry can tell how far away the next poll is.
    timerDue_ = clock_.uptime() + seconds;
    std::weak_ptr<RemoteMeet*> weak = self_;
    timer_ = platform::MainQueue::shared().after(seconds, [weak] {
        if (const auto meet = weak.lock()) (*meet)->poll();
    });
}

void RemoteMeet::hurry() {
    // While a poll is running there is nothing to bring forward: its answer calls schedule, which
    // sees the new watcher.
    if (!watched() || roomSize_ < 2 || !timer_.pending() || polling_) return;
    if (timerDue_ - clock_.uptime() > MeetRelay::fastSeconds.high) schedule();
}

// Applies one answer in a fixed order: seats, the user's greeting, typing, cards, draws, hits,
// knock-outs, then the log and the announcement. Later steps rely on the members updated first.
void RemoteMeet::receive(const std::vector<MeetWire::Heard>& heard, const std::vector<MeetWire::Typing>& typing) {
    const double now = clock_.uptime();
    // A snapshot from before this batch; the hello test below needs it, because members will
    // already contain the newcomers.
    const MeetMembers before = members.get();
    auto applied = MeetSeats::heard(before, heard, now);
    MeetMembers seated;
    for (auto& member : MeetSeats::row(applied.members, now)) seated.emplace(member.id, std::move(member));
    if (seated != members.get()) members.set(seated);

    // With the last greeting at 1,000 s, a new face at 1,030 s brings no reply and one at 1,060 s
    // does. Before the first greeting lastHello_ is negative infinity, so one is due at once.
    if (now - lastHello_ >= kGreetAgain || (applied.newFace && primed_ && now - lastHello_ >= kGreetNewFace)) {
        hello(Kind::presence);
    }

    const bool hushed = quiet && quiet();
    for (const auto& signal : typing) {
        if (!members.get().contains(signal.member)) continue;
        // Counted even when quiet or missing seats keep the dots from showing.
        ++heardTyping_;
        if (hushed || !seats.typing) continue;
        seats.typing(meetSeatID(signal.member), signal.age);
    }

    const std::string mine = nickname();
    const auto shown = [&](const MeetWire::Heard& one) {
        return MeetSeats::shownName(applied.members, one.member, one.event.name, mine);
    };

    auto cards = notes.get();
    bool cardsChanged = false;
    for (const auto& one : heard) {
        if (one.event.kind != Kind::note || !one.event.note) continue;
        cards[one.member] = FriendCard{shown(one), std::nullopt, one.event.note};
        // Moves the sender to the end: with A, B, C in order, a new note from A gives B, C, A, and
        // B is the next to go.
        std::erase(cardOrder_, one.member);
        cardOrder_.push_back(one.member);
        cardsChanged = true;
    }
    // Full: the card heard from longest ago makes room.
    while (cards.size() > kMostCards && !cardOrder_.empty()) {
        cards.erase(cardOrder_.front());
        cardOrder_.erase(cardOrder_.begin());
    }
    if (cardsChanged) notes.set(std::move(cards));
    for (const auto& one : heard) {
        if (one.event.kind == Kind::draw && one.event.draw && drawn) drawn(*one.event.draw, shown(one), meetSeatID(one.member));
    }
    // Hits in the first batch are old and must not strike the character now.
    if (primed_ && hitMe) {
        const std::string me = MeetKeys::memberID(memberSecret());
        std::size_t taken = 0;
        for (const auto& [member, event] : heard) {
            if (event.kind != Kind::hit || event.target != me || !event.item) continue;
            // The ninth hit ends the loop; the rest of the batch still reaches the log.
            if (++taken > mostHitsHeard) break;
            hitMe(*event.item, event.name);
        }
    }
    if (primed_ && seats.knockedOut) {
        for (const auto& [member, event] : heard) {
            if (event.kind == Kind::ko && event.seconds) seats.knockedOut(meetSeatID(member), *event.seconds);
        }
    }

    std::set<std::string> greeted;
    std::vector<std::pair<std::string, const MeetWire::Heard*>> logged;
    for (const auto& one : heard) {
        const auto& [member, event] = one;
        switch (event.kind) {
            case Kind::hello:
                // Skips the hello of a member already present, and a second one in the same batch.
                if (before.contains(member) || !greeted.insert(member).second) continue;
                break;
            case Kind::line:
                // The key joins member and id, so the same id from two members counts as two
                // lines.
                if (event.id && !seen_.insert(MeetSeen::key(member, *event.id))) continue;
                break;
            case Kind::note:
            case Kind::typing:
            case Kind::presence: continue;
            default: break;
        }
        // Stores pointers into heard, which the caller keeps alive for the whole call.
        logged.emplace_back(shown(one), &one);
        append(logged.back().first, MeetWire::describe(event), false, std::nullopt);
    }
    // The first batch after a join is history: it is logged, not announced.
    if (!primed_ || logged.empty() || hushed) return;
    // A line its sender's seat shows is told there; everything else goes into one summary line.
    std::vector<std::pair<std::string, const MeetEvent*>> left;
    for (const auto& [name, entry] : logged) {
        const MeetEvent& event = entry->event;
        const bool onSeat = event.kind == Kind::line && seats.say && seats.say(meetSeatID(entry->member), event.text.value_or(""));
        if (!onSeat) left.emplace_back(name, &event);
    }
    if (left.empty()) return;
    const auto& [name, last] = left.back();
    const std::string text = MeetWire::describe(*last);
    // With three entries left, the bubble tells the last one and counts the other two.
    announce(left.size() > 1 ? tessel::L("\U0001F30F %@: %@ (외 %d개)", name, text, static_cast<int>(left.size() - 1))
                             : tessel::L("\U0001F30F %@: %@", name, text));
}

}  // namespace kettlemoor
