/*
 * Builds the clones card as a view tree from the values stored when body() runs. body() puts the
 * main switch in the header and adds options() and the explanations only while that switch is on.
 * Controls write back through bindings and callbacks: the switches of ClonePrefs go to CloneStore,
 * while the group dance goes to the settings store under its own key.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/ClonesCard.hpp"

#include <string>
#include <utility>

#include "Kettlemoor/App/Clones/CloneStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr DesktopTool kTool = DesktopTool::clones;
constexpr const char* kDanceKey = "friends.dance";

// A binding to one switch of the stored preferences; a write stores the whole value.
Binding<bool> field(CloneStore& store, bool ClonePrefs::*member) {
    // Captures the store by reference, so the store must outlive the views made with this binding.
    return {[&store, member] { return store.prefs.get().*member; },
            [&store, member](bool value) {
                // Starts from the value stored at the time of the write, so that changes made to
                // the other fields since the view was built are kept.
                ClonePrefs prefs = store.prefs.get();
                prefs.*member = value;
                store.prefs.set(std::move(prefs));
            }};
}

}  // namespace

ClonesCard::ClonesCard(CardKit& kit, Services services) : kit_(kit), services_(std::move(services)) {}

View ClonesCard::options() {
    CloneStore& store = services_.store;
    const ClonePrefs& prefs = store.prefs.get();
    const std::size_t n = prefs.clones.size();
    // The two games need clones that both move and interact. With either off, their switches are
    // disabled but the stored values stay, so they come back as they were.
    const bool playful = prefs.moves && prefs.interacts;
    const auto defaults = services_.defaults;
    // A missing key reads as off. Both lambdas hold their own shared_ptr, which keeps the settings
    // store alive as long as the binding.
    const Binding<bool> dance{[defaults] { return defaults->boolean(kDanceKey).value_or(false); },
                              [defaults](bool on) { defaults->set(kDanceKey, platform::SettingsValue(on)); }};
    // n was counted when this view was built. The add button is disabled at the limit, and also if
    // a stored list is longer than that; the clear button is disabled at 0.
    const View count =
        HStack(8, Alignment::center,
               {
                   Text(std::to_string(n) + "/" + std::to_string(ClonePrefs::limit))
                       .font(Font::system(12 * kit_.k()))
                       .monospacedDigit()
                       .id("clones.count"),
                   Button(L("하나 더"), services_.addOne)
                       .controlSize(ControlSize::small)
                       .disabled(n >= ClonePrefs::limit)
                       .id("clones.add"),
                   Button(L("모두 치우기"),
                          [&store] {
                              // Empties the list alone; the card's main switch and the behaviour
                              // switches keep their stored values.
                              ClonePrefs cleared = store.prefs.get();
                              cleared.clones.clear();
                              store.prefs.set(std::move(cleared));
                          })
                       .controlSize(ControlSize::small)
                       .disabled(n == 0)
                       .id("clones.clear"),
               });
    return VStack(7, Alignment::leading,
                  {
                      kit_.row("몇 명", count),
                      kit_.row("움직이기", kit_.onOff("움직이기", field(store, &ClonePrefs::moves), kTool).id("clones.moves")),
                      kit_.row("어울리기",
                               kit_.onOff("어울리기", field(store, &ClonePrefs::interacts), kTool).id("clones.interacts")),
                      kit_.row("술래잡기", kit_.onOff("술래잡기", field(store, &ClonePrefs::tag), kTool)
                                               .disabled(!playful)
                                               .id("clones.tag")),
                      kit_.row("기차놀이", kit_.onOff("기차놀이", field(store, &ClonePrefs::train), kTool)
                                               .disabled(!playful)
                                               .id("clones.train")),
                      kit_.row("단체 춤", kit_.onOff("단체 춤", dance, kTool).id("clones.dance")),
                  })
        .id("clones.options");
}

View ClonesCard::body() {
    CloneStore& store = services_.store;
    const bool on = store.prefs.get().on;
    return kit_.panel(
        kTool, on,
        {
            kit_.header("👯", "복제 친구", kTool, field(store, &ClonePrefs::on)),
            kit_.tagline("커서 친구를 복사해 바탕화면을 꾸며요"),
            when(on, [&] { return options(); }),
            when(on, [&] {
                // The kit keeps the open state under this id, so it outlasts the card being
                // switched off and on again.
                return kit_.details(
                    "clones",
                    {"이 카드의 '하나 더'를 누르면 커서 친구와 똑같은 친구가 바탕화면에 생겨요. 8명까지 두고, 다시 켜도 그 자리에 있어요.",
                     "혼자 산책하고 앉고 낮잠도 자요. 어울리기를 켜 두면 서로 인사하거나 쫓아다니고, 커서를 쳐다보거나 달려오고, 러그가 있으면 올라가 앉아요.",
                     "누르면 반응하고, 잡아서 옮기거나 휙 던질 수 있어요. 움직이기를 끄면 놓은 자리 그대로 장식이 돼요. 오른쪽 클릭으로 한 명씩 치울 수 있어요.",
                     "친구들끼리 놀기도 해요. 술래잡기를 켜면 가끔 한 명이 술래가 되어 20초 동안 쫓아다니고, 기차놀이를 켜면 커서 친구 뒤에 줄줄이 붙어 따라가요. 둘 다 어울리기가 켜져 있어야 하고, 오른쪽 클릭 메뉴로 바로 시작할 수도 있어요.",
                     "단체 춤을 켜 두면 춤춰 줘·응원해 줘를 누르거나 집중을 잘 마쳤을 때처럼 축하할 일이 생기면 모든 친구가 10초 동안 같이 춤춰요."});
            }),
        });
}

}  // namespace kettlemoor
