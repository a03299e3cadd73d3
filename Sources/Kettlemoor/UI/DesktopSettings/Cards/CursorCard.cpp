/*
 * Builds the buddy card, with its controls bound to settings in MotionStore. body() lays out the
 * header and tagline and, while the buddy is on, rows() and the explanations. The main switch
 * passes through two layers: the header wraps the binding with CardKit's greeting, and the binding
 * itself runs the write inside the kit's animation. AppSettings is only read, to decide whether
 * the sample button is enabled.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/CursorCard.hpp"

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Controls/Slider.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr DesktopTool kTool = DesktopTool::cursor;

template <class T>
Binding<T> bind(Setting<T>& setting) {
    // Both lambdas refer to the setting itself, so it must outlive the view that holds the
    // binding.
    return {[&setting] { return setting.get(); }, [&setting](T value) { setting.set(std::move(value)); }};
}

// Every case of the enumeration by its label, in declaration order.
template <class E>
View segmented(const std::string& title, Setting<E>& setting, const char* id) {
    std::vector<std::pair<std::string, E>> options;
    // A case added to the enumeration turns up here by itself, provided label() covers it.
    for (const E value : tessel::allCases<E>()) options.emplace_back(label(value), value);
    return Picker<E>(L(title), bind(setting), std::move(options), PickerStyle::segmented)
        .controlSize(ControlSize::small)
        .id(id);
}

}  // namespace

CursorCard::CursorCard(CardKit& kit, MotionStore& store, const AppSettings& settings, std::function<void()> sampleCry)
    : kit_(kit), store_(store), settings_(settings), sampleCry_(std::move(sampleCry)) {}

View CursorCard::rows() const {
    const auto tint = kit_.tint(kTool);
    View cry = Toggle(L("누르면 소리"), bind(store_.buddyCry)).labelsHidden().controlSize(ControlSize::mini);
    if (tint) cry = cry.tint(*tint);
    // The slider follows the cry switch, while the sample button follows friendSounds: with the
    // cry off and sounds on, the volume is locked but a sample can still be played. An empty
    // sampleCry_ is replaced by a lambda that does nothing, so the button gets a callable that can
    // be invoked.
    return VStack(7, Alignment::leading,
                  {
                      kit_.row("크기", segmented("크기", store_.buddySize, "cursor.size")),
                      kit_.row("빠르게 움직이면", segmented("빠르게 움직이면", store_.buddyBoost, "cursor.boost")),
                      kit_.row("혼자 놀기", kit_.onOff("혼자 놀기", bind(store_.buddyPlay), kTool).id("cursor.play")),
                      kit_.row("누르면 소리",
                               HStack(6, Alignment::center,
                                      {
                                          cry.id("cursor.cry"),
                                          Slider(bind(store_.buddyCryVolume))
                                              .frame(90, std::nullopt)
                                              .controlSize(ControlSize::small)
                                              .disabled(!store_.buddyCry.get())
                                              .id("cursor.volume"),
                                          Button(L("들어 보기"), sampleCry_ ? sampleCry_ : std::function<void()>([] {}))
                                              .controlSize(ControlSize::small)
                                              .disabled(!settings_.friendSounds.get())
                                              .id("cursor.sample"),
                                      })),
                  });
}

// Can be const although header() is not, because kit_ is a reference and constness does not reach
// through it. The binding below holds this, so the card must outlive the view.
View CursorCard::body() const {
    const bool on = store_.cursorBuddy.get();
    // Showing or hiding the rows moves the cards below, so the list eases into place.
    Binding<bool> buddy{[this] { return store_.cursorBuddy.get(); },
                        [this](bool value) {
                            // The write sits inside the animated change so that the rows coming or
                            // going are part of it. The greeting follows: greets() reads the old
                            // value, calls this setter, then cheers if the switch went from off to
                            // on.
                            kit_.withAnimation(Animation::easeOut(0.22), [&] { store_.cursorBuddy.set(value); });
                        }};
    return kit_.panel(
        kTool, on,
        {
            kit_.header("🐾", "커서 친구", kTool, buddy),
            kit_.tagline("커서를 졸졸 따라다녀요"),
            when(on, [&] { return rows(); }),
            when(on, [&] {
                // The id must differ from those of the other cards, since the kit keeps one map of
                // open states for all of them; two cards sharing an id would open and close
                // together.
                return kit_.details(
                    "cursor",
                    {
                        "커서를 움직이면 걸어서 따라오고, 커서가 멀리 가면 뛰어와요. 멈추면 곁에서 기다리다 가끔 혼자 놀고, 충전 중엔 밥을 먹어요. 한동안 손을 안 대면 낮잠을 자요.",
                        "혼자 놀기를 켜 두면 가끔 맨 앞 창의 위쪽 끝에 올라가 앉고, 나비를 쫓거나 커서에 매달리기도 해요. 앉을 자리는 창의 위치만 보고 찾아요. 창 안의 내용은 보지 않아요.",
                        "마우스를 휙 돌리면 커지고 기울어요. 마구 흔들면 어지러워해요. 누를 때마다 여러 가지로 반응하고, 연달아 누르면 어질어질하다 삐쳐요. 꾸욱 누르고 있다 놓으면 폴짝 뛰고, 잡아서 휙 던지면 날아갔다 다시 돌아와요. AI 비서와 메뉴는 오른쪽 클릭이에요.",
                        "누르면 소리를 켜면 누를 때마다 강아지는 멍, 고양이는 야옹, 다른 캐릭터는 저마다 다른 목소리로 울어요. 복제 친구, 풀밭 친구, 폴더 친구도 같이 울어요. 캐릭터 팩의 sounds 폴더나 내 캐릭터 꾸미기에서 넣은 소리 파일이 있으면 그 소리를 내요. 꾸미기의 효과음을 끄거나 말풍선을 잠시 끄면 조용해요.",
                        "시스템 커서는 그대로 두고 따라다니는 친구로 만들었어요.",
                    });
            }),
        });
}

}  // namespace kettlemoor
