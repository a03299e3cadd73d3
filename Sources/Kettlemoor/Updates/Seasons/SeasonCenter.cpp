// App/Season holds the season board's state and centre.
#include "Kettlemoor/Updates/Seasons/SeasonCenter.hpp"

#include <chrono>
#include <exception>
#include <random>

#include <unicode/calendar.h>

#include "Kettlemoor/Updates/Seasons/SeasonRules.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Pet/PetModel.hpp"
#include "Kettlemoor/Updates/Plugins/PluginRules.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCatalog.hpp"
#include "Kettlemoor/Updates/Seasons/SeasonCheck.hpp"

namespace kettlemoor {
namespace {

constexpr const char* onKey = "season.on";
constexpr const char* stateKey = "season.state";
constexpr const char* manifestKey = "season.manifest";
constexpr const char* signatureKey = "season.manifestSig";

// An absent or undecodable record gives a default state, so a damaged store never stops the center
// from being built.
SeasonState storedState(const platform::SettingsStore& store) {
    const auto data = store.data(stateKey);
    if (!data) return {};
    return SeasonState::decode(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()))
        .value_or(SeasonState{});
}

platform::SettingsValue::Data bytes(const std::string& text) { return {text.begin(), text.end()}; }

// When the system calendar can't be made the day is empty. An empty text sorts before every date,
// so the rules then roll nothing and see no season: no tickets, no board and no cell opened until
// a day can be read.
std::string currentDay() {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(status));
    if (U_FAILURE(status)) return {};
    return PluginRules::day(std::chrono::system_clock::now(), *calendar);
}

// The empty folder makes SeasonCheck::fetch download the files instead of reading them from disk.
platform::Cancellable downloadInBackground(
    std::function<void(std::optional<UpdateCheck::ManifestBytes>)> done) {
    return UpdateCheck::downloadInBackground([] { return SeasonCheck::fetch(std::nullopt); }, std::move(done));
}

}  // namespace

// Members are initialised in the order the header declares them. The switch, the state and the
// season read defaults_ and publicKey_, not the parameters, which have been moved from by then;
// declaring those two members later would break this.
SeasonCenter::SeasonCenter(std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue,
                           Purse purse, Today today, Fetch fetch, std::string publicKey)
    : defaults_(std::move(defaults)),
      queue_(queue),
      purse_(std::move(purse)),
      today_(std::move(today)),
      fetch_(std::move(fetch)),
      publicKey_(std::move(publicKey)),
      isOn_(defaults_->boolean(onKey).value_or(false)),
      state_(storedState(*defaults_)),
      manifest_(SeasonManifest::load(*defaults_, SeasonManifest::bundled(), publicKey_)) {
    // A program left running with the switch on keeps receiving new seasons after a relaunch.
    if (isOn_) scheduleFetch(firstFetchDelay);
}

SeasonCenter& SeasonCenter::shared() {
    // The purse looks the pet up on each call, so building the center does not itself create the
    // PetModel.
    static SeasonCenter center(
        AppDefaults::store(), platform::MainQueue::shared(),
        Purse{[] { return PetModel::shared().state().coins; },
              [](std::int64_t coins) { PetModel::shared().receive(coins); },
              [](std::int64_t coins) { return PetModel::shared().spend(coins); }},
        currentDay, downloadInBackground);
    return center;
}

std::uint64_t SeasonCenter::randomSeed() {
    std::random_device source;
    // The first draw fills the upper 32 bits and the second the lower ones. The cast has to come
    // before the shift, since shifting a 32-bit value by 32 is undefined.
    return (std::uint64_t(source()) << 32) ^ source();
}

void SeasonCenter::announce(const std::function<void()>& change) {
    willChange.emit();
    change();
    didChange.emit();
}

void SeasonCenter::setOn(bool on) {
    announce([&] { isOn_ = on; });
    defaults_->set(onKey, on);
    if (on) {
        // An armed timer means the switch was already on, so a repeated call neither restarts the
        // delay nor looks at the board again.
        if (fetchTimer_) return;
        scheduleFetch(firstFetchDelay);
        look(randomSeed());
    } else {
        fetchTimer_.reset();
    }
}

void SeasonCenter::setState(SeasonState state) {
    // Compared before the move empties `state`. Listeners are told even when nothing differs; only
    // the write to the store is skipped.
    const bool changed = !(state == state_);
    announce([&] { state_ = std::move(state); });
    if (changed) defaults_->set(stateKey, bytes(state_.encode()));
}

void SeasonCenter::setManifest(SeasonManifest manifest) {
    announce([&] { manifest_ = std::move(manifest); });
}

// Rolling comes first, so the day's free tickets are counted before the board is dealt. An
// unfinished board of the same season survives, whatever the seed. Outside the season the old
// board stays as it is.
void SeasonCenter::look(std::uint64_t seed) {
    const std::string today = today_();
    SeasonState s = SeasonRules::rolled(state_, manifest_, today);
    if (SeasonRules::inSeason(manifest_, today) && (!s.board || s.board->season != manifest_.id || s.board->finished())) {
        s.board = SeasonRules::deal(manifest_, seed);
    }
    setState(std::move(s));
}

std::optional<SeasonOutcome> SeasonCenter::open(int cell) {
    if (!isOn_) return std::nullopt;
    const std::string today = today_();
    // Works on a copy: when the rules refuse the cell, the copy is dropped together with its day
    // roll, and the next act rolls again from the same stored day.
    SeasonState s = SeasonRules::rolled(state_, manifest_, today);
    auto outcome = SeasonRules::open(s, cell, manifest_, today);
    if (!outcome) return std::nullopt;
    setState(std::move(s));
    // Paid after the state is saved, so the cell is already recorded as opened when the coins
    // arrive.
    if (const int coins = outcome->coins(); coins > 0) purse_.receive(coins);
    return outcome;
}

bool SeasonCenter::buy() {
    const std::string today = today_();
    // Rolled before the limits are read, so yesterday's purchases don't count against today. With
    // a limit of 3 and 3 bought yesterday, `bought` is 0 again here.
    SeasonState s = SeasonRules::rolled(state_, manifest_, today);
    if (!isOn_) return false;
    if (!SeasonRules::inSeason(manifest_, today) || s.bought >= manifest_.buyPerDay ||
        s.tickets >= SeasonState::maxTickets || purse_.coins() < manifest_.ticketPrice) {
        return false;
    }
    // The purse has the last word even after the balance check. The ticket is added only once the
    // coins are gone, so a refused payment leaves the state untouched.
    if (!purse_.spend(manifest_.ticketPrice)) return false;
    s.tickets += 1;
    s.bought += 1;
    setState(std::move(s));
    return true;
}

bool SeasonCenter::sponsorWatched() {
    if (!isOn_) return false;
    const std::string today = today_();
    SeasonState s = SeasonRules::rolled(state_, manifest_, today);
    // Judged on the rolled state, so a new day's first card is measured against a count of zero.
    // At the ticket cap the card gives nothing and does not use up the day's allowance.
    const bool given = SeasonRules::inSeason(manifest_, today) && s.sponsored < manifest_.sponsorTickets &&
                       s.tickets < SeasonState::maxTickets;
    if (given) {
        s.tickets += 1;
        s.sponsored += 1;
    }
    setState(std::move(s));
    return given;
}

std::optional<std::string> SeasonCenter::bubbleHex() const {
    if (!isOn_) return std::nullopt;
    const auto* bubble = SeasonCatalog::bubble(state_.bubble);
    if (!bubble) return std::nullopt;
    return bubble->hex;
}

void SeasonCenter::scheduleFetch(double seconds) {
    // Assigning the new handle replaces the previous one, so at most one fetch is waiting.
    fetchTimer_ = queue_.after(seconds, [this] { fetch(); });
}

void SeasonCenter::fetch() {
    // The serial in force when the download starts is the floor for what comes back: with 5 in
    // force, a document with 5 or 6 passes and one with 4 is refused.
    const std::int64_t minSerial = manifest_.serial;
    fetchTask_ = fetch_([this, minSerial](const std::optional<UpdateCheck::ManifestBytes>& bytes) {
        fetched(bytes, minSerial);
    });
}

void SeasonCenter::fetched(const std::optional<UpdateCheck::ManifestBytes>& downloaded, std::int64_t minSerial) {
    if (downloaded) {
        try {
            // Verification throws before either key is written, so a refused document leaves the
            // stored pair as it was.
            SeasonCheck::verify(downloaded->manifest, downloaded->signature, publicKey_, minSerial);
            defaults_->set(manifestKey, bytes(downloaded->manifest));
            defaults_->set(signatureKey, bytes(downloaded->signature));
            // Read back through load, so the season now in force is chosen by the same rule as at
            // launch.
            setManifest(SeasonManifest::load(*defaults_, SeasonManifest::bundled(), publicKey_));
        } catch (const std::exception&) {
            // Refused documents are ignored; the season in force stays.
        }
    }
    // A download may land after the switch went off. Its document is still kept, but no board is
    // dealt and no further fetch is armed.
    if (!isOn_) return;
    // Runs after the new season is in place, so a board of the previous one is replaced at once. A
    // failed or refused download also gets here and is tried again a day later.
    look(randomSeed());
    scheduleFetch(fetchInterval);
}

}  // namespace kettlemoor
