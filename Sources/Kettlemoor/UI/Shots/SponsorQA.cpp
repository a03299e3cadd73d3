/*
 * Draws the sponsor friend's screens into PNG files, from sample values instead of a running card.
 * The order in render matters: the untouched settings page must be drawn before earnGifts changes
 * the shared gift store and center, since the second settings pass reads the same objects. The
 * card pictures depend on neither, because each is a plain SponsorCardView filled by card() from a
 * manifest entry and a Variant. The frame, the gift previews and the rug faces come last and need
 * no card values.
 */
#include "Kettlemoor/UI/Shots/SponsorQA.hpp"

#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

#include "Kettlemoor/App/BuddyFrames/BuddyCut.hpp"
#include "Kettlemoor/App/FolderIcons/FolderIcons.hpp"
#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/App/Sponsor/SponsorCenter.hpp"
#include "Kettlemoor/App/Sponsor/SponsorRules.hpp"
#include "Kettlemoor/App/ToyBox/ToyArt.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Shots/DesktopScenesQA.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopSettingsView.hpp"
#include "Kettlemoor/UI/Shots/RugFacesQA.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorCardView.hpp"
#include "Kettlemoor/UI/Sponsor/SponsorFrame.hpp"
#include "Kettlemoor/UI/Components/SpriteView.hpp"
#include "Kettlemoor/Updates/Sponsors/SponsorManifest.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor::SponsorQA {
namespace {

// One card state to draw. The word goes into the file name, and a set done fills the ring whatever
// watched says.
struct Variant {
    const char* word;
    double watched;
    bool paused;
    std::optional<SponsorCardView::Done> done;
};

// The texts are looked up at each call, so they follow the language in force when render runs.
// With 15 seconds as the full time, 6 watched draws the ring at 0.4 with 9 seconds left, and 9
// watched draws it at 0.6 with 6 left.
std::vector<Variant> variants() {
    return {
        {"viewing", 6, false, std::nullopt},
        {"paused", 9, true, std::nullopt},
        {"gift", 15, false,
         SponsorCardView::Done{tessel::L("선물이 열렸어요: %@ %@", std::string(emoji(SponsorGift::peach)),
                                         label(SponsorGift::peach)),
                               howTo(SponsorGift::peach)}},
        {"capped", 15, false,
         SponsorCardView::Done{tessel::L("오늘 선물은 다 받았어요"), tessel::L("내일 또 열려요. 끝까지 봐 줘서 고마워요")}},
    };
}

// A card as the screenshots show it: settled, with empty actions and no drag.
SponsorCardView card(const SponsorCard& card, double watched, bool paused, std::optional<SponsorCardView::Done> done) {
    // The motion, gate and actions keep their defaults: appear is 1, so the card has full size and
    // opacity, shine is 0, so the shimmer lies outside the header, and the empty drag makes the
    // header a plain row.
    SponsorCardView view;
    view.card = card;
    view.watched = watched;
    view.paused = paused;
    view.done = std::move(done);
    view.english = appIsEnglish();
    return view;
}

// The covered frame at three pixels per point over the screenshots' light backdrop.
void writeFrame(const std::filesystem::path& to) {
    SponsorFrame frame({platform::MainQueue::shared(), [] { return false; }});
    DesktopQA::layerPNG(DesktopQA::Layer::of(*frame.qaView()), DesktopQA::lightBackdrop.colour, 3, std::nullopt,
                        to / "sponsor-frame.png");
}

// What the gifts look like where they turn up: the cloud toy, and a folder icon with the default
// dog on a ribbon when the dog has a standing frame.
void writeGiftPreviews(const std::filesystem::path& to) {
    // Written before the dog is looked at, so this picture exists even when the folder icon below
    // is skipped.
    DesktopQA::imagePNG(ToyArt::image(ToyKind::cloud), to / "sponsor-toy-cloud.png");
    const DogSpriteCache cache(tessel::DogProfile::defaultDog(), std::nullopt, 8, RenderStyle::auto_, std::nullopt);
    const BuddyCut cut = BuddyCut::from(cache);
    const auto stand = cut.frames.find(BuddyGait::stand);
    // The order of the tests matters: the entry must exist before its frames are read, and the
    // list must hold something before front() is called. The frame itself may still be null.
    if (stand == cut.frames.end() || stand->second.empty() || !stand->second.front()) return;
    const QImage character = SpriteView::bitmap(*stand->second.front(), 1, Appearance::light, cache.smooth());
    const QImage icon = FolderIcons::art(FolderIcons::systemFolder(), FolderIcons::trimmed(character), cache.smooth(),
                                         FolderIconStyle::ribbon);
    DesktopQA::imagePNG(icon, to / "sponsor-folder-ribbon.png");
}

// The settings page with the sponsor friend's card alone, 380 wide, in both appearances.
void settings(const std::string& name, const std::string& tag, const std::filesystem::path& to) {
    // The name and tag keep the passes apart: "fresh" in English gives
    // sponsor-settings-fresh-en-light.png and its dark twin.
    for (const auto& look : DesktopQA::looks) {
        DesktopSettingsView page;
        page.sponsorOnly = true;
        DashboardSnapshot::snapshot(page.body().frame(380, std::nullopt).padding(), look.name,
                                    to / ("sponsor-settings-" + name + "-" + tag + "-" + std::string(look.word) + ".png"));
    }
}

// Three gifts open and a sample record: a few offers taken, one link followed, stopped for today.
void earnGifts() {
    for (int i = 0; i < 3; ++i) SponsorGifts::shared().unlock();
    SponsorCenter& center = SponsorCenter::shared();
    SponsorState state = center.state();
    state.stats = SponsorStats{7, 4, 3, 1};
    center.setState(state);
    // Read again after the first store, so the second one builds on what the center now holds and
    // keeps the sample counters.
    state = center.state();
    state.stoppedDay = SponsorRules::today();
    center.setState(std::move(state));
}

}  // namespace

void render(const std::filesystem::path& to) {
    const std::string tag = appIsEnglish() ? "en" : "ko";
    settings("fresh", tag, to);
    earnGifts();
    AppSettings& app = AppSettings::shared();
    // The setting is shared by the whole program, so it is on only around the gifts page and off
    // again before the card pictures.
    app.expandDetails.set(true);
    settings("gifts", tag, to);
    app.expandDetails.set(false);

    const SponsorManifest& manifest = SponsorManifest::bundled();
    // front() below needs at least one card.
    if (manifest.cards.empty()) return;
    const SponsorCard& first = manifest.cards.front();
    for (const Variant& v : variants()) {
        for (const auto& look : DesktopQA::looks) {
            DashboardSnapshot::snapshot(card(first, v.watched, v.paused, v.done).body().padding(14), look.name,
                                        to / ("sponsor-card-" + std::string(v.word) + "-" + tag + "-" +
                                              std::string(look.word) + ".png"));
        }
    }
    std::vector<viewkit::View> all;
    // Each card carries its own id, so the stack can tell the entries apart. Ten seconds watched
    // puts each ring at two thirds with 5 seconds left.
    for (const SponsorCard& c : manifest.cards) all.push_back(card(c, 10, false, std::nullopt).body().id(c.id));
    DashboardSnapshot::snapshot(viewkit::VStack(10, viewkit::Alignment::center, std::move(all)).padding(14),
                                DashboardSnapshot::aqua, to / ("sponsor-cards-all-" + tag + ".png"));
    writeFrame(to);
    writeGiftPreviews(to);
    DesktopQA::rugFaces(to);
}

}  // namespace kettlemoor::SponsorQA
