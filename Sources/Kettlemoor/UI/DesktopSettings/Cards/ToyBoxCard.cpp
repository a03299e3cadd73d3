/*
 * Reads the stored preferences once per body() and passes that one snapshot to offered(),
 * kindRow() and countRow(), so rows, count and disabled flags agree within a build. The controls
 * do not use the snapshot: their handlers go back to the store when used, and their changes pass
 * through edit(). They refer to the store and not to the card, so the store must outlive the
 * views.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/ToyBoxCard.hpp"

#include <functional>
#include <string>

#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Kettlemoor/App/ToyBox/ToyStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;

namespace {

constexpr DesktopTool tool = DesktopTool::toys;

// Changes a copy of the stored preferences and assigns it back.
void edit(ToyStore& store, const std::function<void(ToyPrefs&)>& change) {
    ToyPrefs prefs = store.prefs.get();
    change(prefs);
    // The store gets one finished value however many fields change. Switching on with an empty box
    // sets the flag and adds two toys, yet makes a single write with no half-changed state in
    // between.
    store.prefs.set(std::move(prefs));
}

}  // namespace

ToyBoxCard::ToyBoxCard(CardKit& kit, Services services) : kit_(kit), services_(services) {}

bool ToyBoxCard::on() const { return services_.store.prefs.get().on; }

std::vector<ToyKind> ToyBoxCard::offered(const ToyPrefs& prefs, const SponsorGifts& gifts) {
    std::vector<ToyKind> kinds;
    for (ToyKind kind : tessel::allCases<ToyKind>()) {
        // A kind that has a toy out passes first, whatever its gift says; otherwise a cloud
        // already out would lose the row that can take it in. A cloud that is not out needs the
        // gift, and the other kinds pass on the second test.
        if (prefs.has(kind) || kind != ToyKind::cloud || gifts.isOpen(SponsorGift::cloud)) kinds.push_back(kind);
    }
    return kinds;
}

// The list can hold several toys of one kind, so full counts toys and not kinds: two balls and a
// cushion use three places though only two switches are on.
View ToyBoxCard::kindRow(ToyKind kind, const ToyPrefs& prefs) const {
    ToyStore& store = services_.store;
    const bool out = prefs.has(kind);
    const bool full = prefs.toys.size() >= ToyPrefs::maxToys;
    const std::string raw(rawValue(kind));
    const std::string title(labelKey(kind));
    // store is itself a reference, so capturing it by reference reaches the real store and stays
    // valid after this method returns. kind is a local and is copied for the same reason.
    const Binding<bool> placed{[&store, kind] { return store.prefs.get().has(kind); },
                               [&store, kind](bool put) {
                                   edit(store, [&](ToyPrefs& p) {
                                       if (put) {
                                           p.add(kind);
                                       } else {
                                           p.remove(kind);
                                       }
                                   });
                               }};
    // At the limit, a switch is disabled only for a kind that is not out, because turning it on
    // would need a free place. A kind that is out can still be switched off, which is how the user
    // makes room. The button for one more always needs a place, so it is disabled whenever the
    // list is full.
    return kit_.row(title, HStack(8, Alignment::center,
                                  {
                                      kit_.onOff(title, placed, tool).disabled(full && !out).id("toys.kind." + raw),
                                      when(out, [&] {
                                          return View(Button(tessel::L("하나 더"),
                                                             [&store, kind] { edit(store, [&](ToyPrefs& p) { p.add(kind); }); })
                                                          .controlSize(ControlSize::small)
                                                          .disabled(full)
                                                          .id("toys.more." + raw));
                                      }),
                                  }));
}

// Clearing empties the list but leaves the switch on, so the card stays unfolded and shows 0. The
// starting toys are added only by the header's switch, not by this button.
View ToyBoxCard::countRow(const ToyPrefs& prefs) const {
    ToyStore& store = services_.store;
    const std::size_t total = prefs.toys.size();
    return kit_.row("몇 개", HStack(8, Alignment::center,
                                    {
                                        Text(std::to_string(total) + "/" + std::to_string(ToyPrefs::maxToys))
                                            .font(Font::system(12 * kit_.k()))
                                            .monospacedDigit()
                                            .id("toys.count"),
                                        Button(tessel::L("정리하기"), [&store] { edit(store, [](ToyPrefs& p) { p.toys.clear(); }); })
                                            .controlSize(ControlSize::small)
                                            .disabled(total == 0)
                                            .id("toys.clear"),
                                    }));
}

View ToyBoxCard::body() {
    ToyStore& store = services_.store;
    const ToyPrefs prefs = store.prefs.get();
    // Switching on with nothing out puts out a trampoline and a ball; switching off keeps the toys.
    const Binding<bool> isOn{[&store] { return store.prefs.get().on; },
                             [&store](bool on) {
                                 edit(store, [on](ToyPrefs& p) {
                                     p.on = on;
                                     // Both tests matter: without on, switching off an empty box
                                     // would fill it, and without the empty check, each switching
                                     // on would add two more toys to the user's own choice.
                                     if (on && p.toys.empty()) {
                                         p.add(ToyKind::trampoline);
                                         p.add(ToyKind::ball);
                                     }
                                 });
                             }};
    std::vector<View> content{
        kit_.header("🧸", "장난감 상자", tool, isOn),
        kit_.tagline("고른 장난감을 상자에 모아 둬요. 바탕화면에는 꺼내 두지 않아요"),
    };
    // While the switch is off, the card ends after the tagline, so the toys still kept in the
    // preferences are not listed.
    if (prefs.on) {
        std::vector<View> rows;
        for (ToyKind kind : offered(prefs, services_.gifts)) rows.push_back(kindRow(kind, prefs));
        rows.push_back(countRow(prefs));
        content.push_back(VStack(7, Alignment::leading, std::move(rows)));
        content.push_back(kit_.details(
            "toys",
            {
                "트램펄린, 공, 쿠션, 미끄럼틀을 모두 합쳐 6개까지 상자에 넣어 둬요. 꺼도 넣어 둔 장난감은 그대로 있고, 다시 켜면 그대로 돌아와요.",
                "이 데스크톱에서는 장난감을 바탕화면에 꺼내 두지 않아요. 그래서 누르거나 치우거나 놀이 모드에서 올라설 장난감은 바탕화면에 없어요.",
            }));
    }
    return kit_.panel(tool, prefs.on, std::move(content));
}

}  // namespace kettlemoor
