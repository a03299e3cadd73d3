/*
 * Puts a SponsorCenter in surroundings that the test controls. The fake stage pieces keep no state
 * of their own: they read and write one shared Desk, which the test inspects and changes.
 * CenterFixture::make() joins them to a memory store, a manual queue and callbacks that record
 * what the centre asks for. Timers move when the test calls run(), and a download ends when it
 * calls answer(). The fakes and callbacks refer back into the fixture, so it must outlive each
 * centre made from it and stay at the same address.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Updates/Seasons/SeasonSponsorTestSupport.hpp"
#include "Kettlemoor/App/Sponsor/SponsorCenter.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"

namespace kettlemoor::sponsortest {

using Bytes = std::optional<UpdateCheck::ManifestBytes>;

// What the fake courier, frame, card and buddy show, for the test to read and steer.
struct Desk {
    bool courierCanEnter = true;
    bool courierVisible = false;
    bool courierWalking = false;
    bool courierLeaving = false;
    desktop::Point courierHead{600, 60};
    // Empty until leave() is called, so a test can tell a courier that never left from one that
    // left unhappy (false).
    std::optional<bool> courierLeftHappy;
    double courierSteps = 0;
    std::function<void()> courierClick;

    // Set by show() and not cleared by hide(), so origin() still answers for a frame that is
    // hidden.
    bool frameHasWindow = false;
    bool frameShown = false;
    bool frameRevealed = false;
    desktop::Point frameOrigin;
    double revealTime = 0.6;

    bool buddyCanHold = true;
    // Separate from buddyCanHold: this answers mayCarry(), a plain question, while buddyCanHold
    // decides whether an actual hold() succeeds.
    bool buddyMayCarry = true;
    bool buddyHolding = false;
    // The fractions make rounding visible in the frame's position.
    std::optional<desktop::Point> buddyHead = desktop::Point{300.4, 200.5};
    int buddyCheers = 0;
    int buddyReleases = 0;

    int cardsOpened = 0;
    desktop::Rect cardAnchor;
    bool cardSeen = true;
    // Raised by FakeCard's constructor and lowered by its hide() alone. Destroying a card without
    // hiding it leaves this true, so a false value after a scene shows that hide() was called.
    bool cardShown = false;
};

class FakeCourier final : public SponsorStage::Courier {
public:
    explicit FakeCourier(Desk& desk) : d_(desk) {}
    // A refused entry leaves the desk untouched. An accepted one starts walking and goes on until
    // the test clears courierWalking, since step() moves nothing.
    bool enter() override {
        if (!d_.courierCanEnter) return false;
        d_.courierVisible = d_.courierWalking = true;
        return true;
    }
    // Adds up the time passed in, so a test can compare it with the virtual time that went by.
    void step(double dt) override { d_.courierSteps += dt; }
    // Records the farewell only; courierVisible and courierWalking keep their values.
    void leave(bool happy) override {
        d_.courierLeaving = true;
        d_.courierLeftHappy = happy;
    }
    bool visible() const override { return d_.courierVisible; }
    bool walking() const override { return d_.courierWalking; }
    bool leaving() const override { return d_.courierLeaving; }
    desktop::Point head() const override { return d_.courierHead; }
    void onClick(std::function<void()> action) override { d_.courierClick = std::move(action); }

private:
    Desk& d_;
};

class FakeFrame final : public SponsorStage::Frame {
public:
    explicit FakeFrame(Desk& desk) : d_(desk) {}
    void show() override { d_.frameHasWindow = d_.frameShown = true; }
    void reveal() override { d_.frameRevealed = true; }
    double revealTime() const override { return d_.revealTime; }
    std::optional<desktop::Point> origin() const override {
        return d_.frameHasWindow ? std::optional(d_.frameOrigin) : std::nullopt;
    }
    void moveTo(desktop::Point origin) override { d_.frameOrigin = origin; }
    void hide() override { d_.frameShown = false; }

private:
    Desk& d_;
};

class FakeCard final : public SponsorStage::Card {
public:
    explicit FakeCard(Desk& desk) : d_(desk) { d_.cardShown = true; }
    // Needs both flags: a hidden card is unseen even while cardSeen keeps its default of true.
    bool seen() const override { return d_.cardShown && d_.cardSeen; }
    void hide() override { d_.cardShown = false; }

private:
    Desk& d_;
};

class FakeBuddy final : public SponsorStage::Buddy {
public:
    explicit FakeBuddy(Desk& desk) : d_(desk) {}
    bool mayCarry() const override { return d_.buddyMayCarry; }
    bool hold() override {
        if (!d_.buddyCanHold) return false;
        d_.buddyHolding = true;
        return true;
    }
    bool holding() const override { return d_.buddyHolding; }
    void cheer() override {
        // A cheer without a hold is not counted, so the count also proves that cheering came
        // before release().
        if (d_.buddyHolding) ++d_.buddyCheers;
    }
    void release() override {
        // Repeated releases count once, and a buddy whose hold the test has already taken away
        // counts none.
        if (!d_.buddyHolding) return;
        d_.buddyHolding = false;
        ++d_.buddyReleases;
    }
    std::optional<desktop::Point> head() const override { return d_.buddyHead; }

private:
    Desk& d_;
};

// The link already carries a query, so whatever is added to it must be joined with "&" and not
// "?". Its host is the one sponsorDocument() lists under "hosts".
inline nlohmann::json sponsorCard(const std::string& id) {
    return {{"id", id},
            {"emoji", "🍵"},
            {"color", "#5AAEF5"},
            {"url", "https://tea.example/" + id + "?x=1"},
            {"title", {{"ko", "차 한 잔"}, {"en", "A cup of tea"}}},
            {"pitch", {{"ko", "쉬어 가요"}, {"en", "Take a break"}}},
            {"cta", {{"ko", "보기"}, {"en", "Open"}}}};
}

inline std::string sponsorDocument(int serial, std::vector<std::string> ids = {"tea"}, bool enabled = true) {
    nlohmann::json cards = nlohmann::json::array();
    for (const auto& id : ids) cards.push_back(sponsorCard(id));
    return nlohmann::json{{"serial", serial}, {"enabled", enabled}, {"hosts", {"tea.example"}}, {"cards", cards}}
        .dump();
}

// A centre over a memory store, virtual time and fake desktop pieces; downloads, gifts and season
// tickets are answered by the test.
struct CenterFixture {
    // Shared by each centre that make() returns, which lets a second centre stand for a restart
    // that reads what the first one saved.
    std::shared_ptr<platform::MemorySettingsStore> store = std::make_shared<platform::MemorySettingsStore>();
    platform::ManualQueue queue;
    Desk desk;
    updatetest::SigningKey key;
    SponsorEnv surroundings;
    // Independent of the queue's clock: run() never changes the day, so a test moves it by hand,
    // backwards too.
    std::string today = "2026-12-01";
    std::vector<std::function<void(Bytes)>> downloads;
    std::vector<std::string> said;
    std::vector<std::string> opened;
    bool browserOpens = true;
    std::vector<SponsorGift> giftsToOpen;
    bool seasonGivesTicket = false;
    int surroundingsRead = 0;

    // Each call makes new fakes over the same desk, so flags and counters carry on from an earlier
    // centre.
    std::unique_ptr<SponsorCenter> make() {
        SponsorStage stage;
        stage.courier = std::make_unique<FakeCourier>(desk);
        stage.frame = std::make_unique<FakeFrame>(desk);
        stage.buddy = std::make_unique<FakeBuddy>(desk);
        stage.openCard = [this](SponsorCenter&, const desktop::Rect& anchor) -> std::unique_ptr<SponsorStage::Card> {
            ++desk.cardsOpened;
            desk.cardAnchor = anchor;
            return std::make_unique<FakeCard>(desk);
        };
        SponsorCenter::Neighbours neighbours;
        neighbours.surroundings = [this] {
            ++surroundingsRead;
            return surroundings;
        };
        neighbours.say = [this](const std::string& text) { said.push_back(text); };
        neighbours.openLink = [this](const std::string& url, std::function<void(bool)> done) {
            opened.push_back(url);
            // Answers before openLink returns, so a test can check the outcome straight after
            // visit().
            done(browserOpens);
        };
        neighbours.seasonTicket = [this] { return seasonGivesTicket; };
        neighbours.unlockGift = [this]() -> std::optional<SponsorGift> {
            if (giftsToOpen.empty()) return std::nullopt;
            // Copied before the erase, which would otherwise move the next gift into the place
            // being read.
            const SponsorGift gift = giftsToOpen.front();
            giftsToOpen.erase(giftsToOpen.begin());
            return gift;
        };
        neighbours.today = [this] { return today; };
        neighbours.fetch = [this](std::function<void(Bytes)> done) {
            // Holds the callback until answer(), so a test can look at the centre while a refresh
            // is pending. The handle returned below is not tied to this entry.
            downloads.push_back(std::move(done));
            return platform::Cancellable();
        };
        return std::make_unique<SponsorCenter>(store, queue, std::move(stage), std::move(neighbours),
                                               manifesttest::rawPublicKey(key));
    }

    Bytes signedDocument(const std::string& document) { return UpdateCheck::ManifestBytes{document, key.sign(document)}; }

    // Keeps a verified download of the document, fetched `age` seconds ago.
    void storeDownload(const std::string& document, double age) {
        store->set("sponsor.manifest", manifesttest::data(document));
        store->set("sponsor.manifestSig", manifesttest::data(key.sign(document)));
        // The age counts back from the virtual clock; a negative one gives a date in the future,
        // as after the clock was set back.
        store->set("sponsor.fetchedAt", platform::SettingsValue::Date{queue.clock().now() - age});
    }

    // Answers the one pending download.
    void answer(Bytes bytes) {
        // A failed assertion leaves only this function, and the calling test goes on.
        ASSERT_EQ(downloads.size(), 1u);
        auto done = std::move(downloads.front());
        // Emptied before the callback runs, so a download requested from inside it stays in the
        // list.
        downloads.clear();
        done(std::move(bytes));
    }

    void run(double seconds) { queue.advance(std::chrono::duration<double>(seconds)); }
};

}  // namespace kettlemoor::sponsortest
