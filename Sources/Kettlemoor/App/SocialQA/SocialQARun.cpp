/*
 * Drives the scripted social test between two copies of the program. start() reads the options,
 * connects observers that print state changes and file incoming messages in one shared record,
 * switches the social features on, and then hands step lists to runners on the main queue. The
 * scripts act through the hub and judge their steps by that record, so observers must be connected
 * before the hub comes up or early changes would be lost. A run without a script stops after the
 * observers. The host and join scripts are each joined from three parts, while the remote meet has
 * a script of its own.
 */
#include "Kettlemoor/App/SocialQA/SocialQARun.hpp"

#include <algorithm>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <utility>

#include "Kettlemoor/Sprite/Chairs/ChairCatalog.hpp"
#include "Kettlemoor/App/Hotkeys/Hotkeys.hpp"
#include "Kettlemoor/App/SocialQA/SocialQACodeFile.hpp"
#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"
#include "Kettlemoor/App/SocialQA/SocialQAOptions.hpp"
#include "Kettlemoor/App/SocialQA/SocialQARunner.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Social/Meet/MeetCodeStore.hpp"
#include "Kettlemoor/Social/Meet/MeetRelay.hpp"
#include "Kettlemoor/Social/Meet/MeetWire.hpp"
#include "Kettlemoor/Social/Meet/RemoteMeet.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/Services/Commands/SocialQA.hpp"
#include "Platform/Files.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

namespace {

// Seconds that must pass before the host asks its node for a code, and before a remote meet joins
// its room.
constexpr double kStartDelay = 3;

// Holds the observers' subscriptions for the rest of the process, since nothing else keeps them
// once observe() returns.
std::vector<platform::Subscription>& bag() {
    static std::vector<platform::Subscription> subscriptions;
    return subscriptions;
}

// Prints the line for the current state now and again whenever a change of any source changes it.
void watch(std::initializer_list<platform::Signal<>*> sources, std::function<std::string()> line) {
    // All the sources share this last text, so when two signals fire for one change the second
    // finds the same text and prints nothing.
    auto last = std::make_shared<std::string>(line());
    SocialQALines::say(*last);
    for (auto* source : sources) {
        bag().push_back(source->connect([line, last] {
            auto text = line();
            if (text == *last) return;
            *last = std::move(text);
            SocialQALines::say(*last);
        }));
    }
}

// Text values stand in quotes and a missing back is a bare nil, so a nudge without one reads
// nudge(back: nil).
std::string driftCardText(const std::optional<DriftCardKind>& card) {
    if (!card) return "none";
    const auto back = card->back ? "\"" + *card->back + "\"" : std::string("nil");
    switch (card->kind) {
        case DriftCardKind::Case::nudge: return "nudge(back: " + back + ")";
        case DriftCardKind::Case::closed: return "closed(what: \"" + card->what + "\", back: " + back + ")";
        case DriftCardKind::Case::asked: return "asked(what: \"" + card->what + "\")";
        case DriftCardKind::Case::still: return "still";
    }
    return "none";
}

std::string hotkeysLine(const Hotkeys& keys) {
    std::vector<std::string> failed;
    for (const auto action : keys.failed.get()) failed.emplace_back(rawValue(action));
    // A fixed order keeps watch() from taking the same failures in another order for a change.
    std::ranges::sort(failed);
    return "hotkeys on " + SocialQALines::flag(keys.on.get()) + " failed " + SocialQALines::list(failed);
}

void observe() {
    auto& bus = SocialBus::shared();
    watch({&bus.isOn.didChange}, [&bus] { return "on " + SocialQALines::flag(bus.isOn.get()); });
    watch({&bus.online.didChange}, [&bus] { return SocialQARun::onlineLine(bus.online.get()); });
    watch({&bus.friends.didChange}, [&bus] { return SocialQARun::friendsLine(bus.friends.get()); });
    bag().push_back(bus.inbox.connect(
        [](const std::string&, const SocialMessage& message) { SocialQARun::record().got(message, SocialQARun::now()); }));
    auto& drift = DriftCenter::shared();
    // Card and pawUp hang on the same signal but are watched separately, so a change of one does
    // not print the other again.
    watch({&drift.didChange}, [&drift] { return "drift card " + driftCardText(drift.card()); });
    watch({&drift.didChange}, [&drift] { return "drift pawUp " + SocialQALines::flag(drift.pawUp()); });
    auto& keys = Hotkeys::shared();
    watch({&keys.on.didChange, &keys.failed.didChange}, [&keys] { return hotkeysLine(keys); });
}

// Publishes every code the hub shows into the file with this copy's install id (owner-only: the
// code is the pairing secret), then asks the node for a code once it is up.
void showCodes(const std::string& file) {
    auto& bus = SocialBus::shared();
    auto last = std::make_shared<std::optional<std::string>>();
    const auto publish = [&bus, file, last] {
        const auto& code = bus.code.get();
        // The signal may fire without a new code; the file is written again only when the code
        // differs from the last one published.
        if (!code || code == *last) return;
        *last = code;
        // The line tells that a code exists but leaves the code itself out of the output.
        SocialQALines::say("code shown");
        try {
            platform::files::writeFileAtomically(file, SocialQACodeFile{*code, bus.installID()}.text(), 0600);
        } catch (const std::exception&) {
            // The joiner then cannot read the code, and its pairing step times out.
        }
    };
    // Covers a code that was already there before the subscription below could report it.
    publish();
    bag().push_back(bus.code.didChange.connect(publish));
    // The node may take longer than the first delay to come up; ask again each second until it has.
    auto asking = std::make_shared<platform::Cancellable>();
    *asking = platform::MainQueue::shared().every(1, 0.2, [asking, &bus, started = SocialQARun::now()] {
        // Ticks in the first three seconds do nothing; later ones try until there is a node, and
        // the timer is cancelled after one request, so a code is asked for once.
        if (SocialQARun::now() - started < kStartDelay) return;
        const auto node = bus.node();
        if (!node) return;
        SocialQALines::say("show code");
        node->showCode();
        asking->cancel();
    });
}

// Normally the nearby-friends page brings the hub up; the run has no page open, so it brings the
// hub up itself once the launch has given it its network (trying each second until it is on).
void bringHubUp() {
    auto trying = std::make_shared<platform::Cancellable>();
    *trying = platform::MainQueue::shared().every(1, 0.2, [trying] {
        auto& bus = SocialBus::shared();
        // Each try syncs before it looks at isOn, so the hub is synced at least once even if it is
        // already on.
        bus.sync();
        if (bus.isOn.get()) trying->cancel();
    });
}

// The relay endpoint, the poll times and the code store must be in place before setOn(), which
// brings the meet up with them. The join follows three seconds later, but the script's runner
// starts at once and does not wait for it.
void startMeet(const std::string& relay, const std::string& room, bool first) {
    MeetRelay::endpoint = relay;
    MeetRelay::pollSeconds = {4, 5};
    MeetRelay::fastSeconds = {4, 5};
    auto& meet = RemoteMeet::shared();
    meet.codeStore = MeetCodeStore::memory(std::nullopt);
    meet.setOn(true);  // stores "meet.on" and brings the meet up
    // The closure holds its own handle, so the handle outlives this function.
    auto joining = std::make_shared<platform::Cancellable>();
    *joining = platform::MainQueue::shared().after(kStartDelay, [joining, room] { RemoteMeet::shared().join(room); });
    SocialQARunner::run(SocialQARun::meetSteps(first), platform::MainQueue::shared());
}

template <class List>
List firstOnly(List steps, bool pairOnly) {
    // The size test also keeps an empty script empty, because resize(1) would add a blank step to
    // it.
    if (pairOnly && steps.size() > 1) steps.resize(1);
    return steps;
}

// One script of its parts, in order.
SocialQASteps joined(std::initializer_list<SocialQASteps*> parts) {
    // The parts come as pointers because the elements of an initializer_list are const; this way
    // the steps can be moved instead of copied, which leaves the parts' steps moved-from.
    SocialQASteps steps;
    for (SocialQASteps* part : parts) {
        for (SocialQAStep& step : *part) steps.push_back(std::move(step));
    }
    return steps;
}

SocialQASteps hostScript() {
    auto shared = SocialQARun::hostSteps(), talk = SocialQARun::hostTalkSteps(), play = SocialQARun::hostPlaySteps();
    return joined({&shared, &talk, &play});
}

// Only the first part needs the code file; the talk and play parts work with the friend it has
// paired.
SocialQASteps joinScript(const std::string& codeFile) {
    auto shared = SocialQARun::joinSteps(codeFile), talk = SocialQARun::joinTalkSteps(),
         play = SocialQARun::joinPlaySteps();
    return joined({&shared, &talk, &play});
}

}  // namespace

void SocialQARun::start(const Arguments& arguments) {
    const auto options = SocialQAOptions::read(arguments);
    if (!options.namesAScript()) {
        // A bare suite keeps the user's own answers and switches: it only logs.
        observe();
        return;
    }
    // Before the hub is made, so that it takes the run's in-memory keys.
    SocialQA::active = true;
    // Playback reports its packets through this hook, which gives the record the played counts
    // that the talk step is judged by.
    SocialQA::heard = [](std::int64_t played) { SocialQARun::record().heard(played, SocialQARun::now()); };
    auto& bus = SocialBus::shared();
    // These must be on before bringHubUp() begins to sync the hub.
    for (const auto* key : {"social.on", "social.voice", "social.remoteHelp", "office.on", "netplay.on", "social.throw"}) {
        bus.defaults().set(key, true);
    }
    observe();
    bringHubUp();
    auto& queue = platform::MainQueue::shared();
    // Host and join are tested separately, so if both are given, two runners work side by side on
    // the same queue and each prints its own DONE line.
    if (options.host) {
        showCodes(*options.host);
        SocialQARunner::run(firstOnly(hostScript(), options.pairOnly), queue);
    }
    if (options.join) {
        SocialQARunner::run(firstOnly(joinScript(*options.join), options.pairOnly), queue);
    }
    // A remote meet needs both the relay and the meet option. The relay is checked first, so a
    // refused relay ends the start before standard input is handed over for the code.
    if (!options.relay || !options.meet) return;
    if (!SocialQAOptions::relayAccepted(*options.relay)) return SocialQALines::say("meet refused: the relay must be https");
    const auto room = SocialQAOptions::meetCode(*options.meet, std::cin);
    if (!room.code) return SocialQALines::say("meet refused: " + room.refused);
    startMeet(*options.relay, *room.code, options.first);
}

// Made on first use and shared by the inbox observer, the playback hook and the step checks;
// nothing here resets it, so it covers the whole run.
SocialQARecord& SocialQARun::record() {
    static SocialQARecord kept;
    return kept;
}

// The runners started here use the same clock, so times in the record can be compared with step
// times.
double SocialQARun::now() { return platform::MainQueue::shared().clock().uptime(); }

std::optional<SocialFriend> SocialQARun::buddy() {
    const auto& list = SocialBus::shared().friends.get();
    if (list.empty()) return std::nullopt;
    return list.front();
}

// False as well when no friend is paired yet, so a step can poll it from the start.
bool SocialQARun::friendOnline() {
    const auto found = buddy();
    return found && SocialBus::shared().online.get().contains(found->id);
}

// Null when every chair in the catalog has a season, so callers must test the result.
const ChairArt* SocialQARun::freeChair() {
    const auto& chairs = ChairCatalog::all();
    const auto found = std::ranges::find_if(chairs, [](const ChairArt& chair) { return !chair.season; });
    return found == chairs.end() ? nullptr : &*found;
}

const Doodle& SocialQARun::doodle() {
    // The inner braces choose the character-list constructor, which gives a string of six bytes
    // with these values.
    static const Doodle sample{{std::string{10, 10, 32, 40, 54, 10}}};
    return sample;
}

const std::string& SocialQARun::longLine() {
    // The raw text has 77 + 1 + 78 + 1 + 78 = 235 characters, counting both line breaks. It goes
    // through MeetWire::chat here so that the result has the form the meet's chat keeps. It is
    // built once, on the first call.
    static const std::string line = [] {
        const auto repeated = [](std::string_view syllable) {
            std::string text;
            for (int i = 0; i < 70; ++i) text += syllable;
            return text;
        };
        return MeetWire::chat("QA 첫 줄 " + repeated("가") + "\nQA 둘째 줄 " + repeated("나") + "\nQA 셋째 줄 " +
                              repeated("다"));
    }();
    return line;
}

std::string SocialQARun::onlineLine(const std::set<std::string>& online) {
    std::vector<std::string> ids;
    // Eight characters are enough to tell ids apart in the output; substr returns a shorter id
    // whole.
    for (const auto& id : online) ids.push_back(id.substr(0, 8));
    std::ranges::sort(ids);
    return "online " + SocialQALines::list(ids);
}

// Keeps the list's own order, whose first entry is the one buddy() returns, so a reordering shows
// up as a new line.
std::string SocialQARun::friendsLine(const std::vector<SocialFriend>& friends) {
    std::vector<std::string> items;
    for (const auto& buddy : friends) items.push_back(buddy.nickname + ":" + std::string(rawValue(buddy.status)));
    return "friends " + SocialQALines::list(items);
}

}  // namespace kettlemoor
