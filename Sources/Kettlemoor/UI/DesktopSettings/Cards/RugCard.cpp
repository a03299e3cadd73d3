/*
 * Builds the rug's card: its switch and, while the rug is out, the rows for its picture, colour,
 * shape, feel and size. Changes to the preferences pass through edit(), which alters a fresh copy
 * and stores it whole. Choosing a photo takes another path: pickPhoto() hands a callback to the
 * service, which later leaves a problem text or clears it and emits changed. rows() shows that
 * text below the photo button. The closures capture the card, so it must outlive its views.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/RugCard.hpp"

#include "Kettlemoor/App/Sponsor/GiftChoice.hpp"
#include "Kettlemoor/App/Rug/RugLooks.hpp"
#include "Kettlemoor/App/Rug/RugStore.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr DesktopTool kTool = DesktopTool::rug;

// The getter returns the value given at build time, so the card has to be built again for the
// picker to read a new choice from it. The title is localized in here; callers pass the plain
// text.
template <class T>
View picker(const std::string& title, T current, std::function<void(T)> choose,
            std::vector<std::pair<std::string, T>> options, PickerStyle style, const char* id) {
    return Picker<T>(L(title), {[current] { return current; }, std::move(choose)}, std::move(options), style)
        .controlSize(ControlSize::small)
        .id(id);
}

// Every case of the enumeration by its label.
template <class E>
std::vector<std::pair<std::string, E>> labelled(const std::vector<E>& cases) {
    // The order of the given cases is kept, so the caller decides both which options appear and in
    // what order.
    std::vector<std::pair<std::string, E>> options;
    for (const E value : cases) options.emplace_back(label(value), value);
    return options;
}

template <class E>
std::vector<E> everyCase() {
    // Copied into a vector because labelled() takes one, whatever container allCases() gives.
    const auto& cases = tessel::allCases<E>();
    return {cases.begin(), cases.end()};
}

}  // namespace

RugCard::RugCard(CardKit& kit, Services services) : kit_(kit), services_(std::move(services)) {}

// Stores a single time, after the change is complete, so no half-made state is set. The
// preferences are read at the click and not at the build: if the size changed after the card was
// drawn, picking a colour keeps the new size. The change runs before edit() returns, which is why
// callers may capture their arguments by reference in it.
void RugCard::edit(const std::function<void(RugPrefs&)>& change) {
    RugPrefs prefs = services_.rug.prefs.get();
    change(prefs);
    services_.rug.prefs.set(prefs);
}

void RugCard::pickPhoto() {
    // Without a photo service the button does nothing; calling the empty function would throw.
    if (!services_.pickPhoto) return;
    // The answer may arrive after the card is gone. The closure holds only a weak pointer to the
    // card's alive flag, so it does not prolong the card's life.
    services_.pickPhoto([this, alive = std::weak_ptr<bool>(alive_)](std::optional<std::string> problem) {
        // This must come before any use of a member, because once the flag has expired, this
        // points to a destroyed card.
        if (alive.expired()) return;
        // An answer without a problem also overwrites the old one, so a successful pick removes an
        // earlier message.
        problem_ = std::move(problem);
        // Emitted after the assignment, so that whoever rebuilds the card in response reads the
        // new text.
        changed.emit();
    });
}

View RugCard::rows() {
    // A copy, so all rows of this build describe the same state even if a control stores something
    // new later.
    const RugPrefs prefs = services_.rug.prefs.get();
    const double k = kit_.k();
    auto note = [k](const std::string& text) {
        return Text(text).font(Font::system(11 * k)).foregroundColor(Color::secondary);
    };

    std::vector<std::pair<std::string, std::optional<std::string>>> characters;
    for (const auto& choice : RugArt::characterChoices()) characters.emplace_back(choice.name, choice.id);

    std::vector<View> swatches;
    // The colours come from offered(), which is given the stored colour and the gifts, and not
    // from everyCase() as the size and softness do.
    for (const FocusTheme theme : offered<FocusTheme>(prefs.color, services_.gifts)) {
        // The outer closure copies theme because it runs at a later click, after the loop variable
        // is gone. The inner one can refer to it, since edit() calls it at once.
        swatches.push_back(kit_.swatch(theme, theme == prefs.color, [this, theme] { edit([&](RugPrefs& p) { p.color = theme; }); })
                               .id("rug.color." + std::string(rawValue(theme))));
    }

    // A missing hasPhoto counts as no photo. The first test must stay in front, because calling an
    // empty std::function throws. The result helps decide which faces the picture row offers.
    const bool hasPhoto = services_.hasPhoto && services_.hasPhoto();
    // Most pickers set one field of the preferences through edit(). The finish goes through look()
    // and setLook() instead, so those two have to agree on how it is kept. The shape and finish
    // options are written out here, so a new case of either must be added by hand.
    return VStack(7, Alignment::leading,
                  {
                      kit_.row("그림", picker<RugFace>("그림", prefs.face, [this](RugFace f) { edit([&](RugPrefs& p) { p.face = f; }); },
                                                     labelled(offeredFaces(prefs.face, hasPhoto, services_.gifts)),
                                                     PickerStyle::menu, "rug.face")
                                           .fixedSize()),
                      kit_.row("캐릭터", picker<std::optional<std::string>>(
                                             "캐릭터", prefs.character,
                                             [this](std::optional<std::string> id) { edit([&](RugPrefs& p) { p.character = id; }); },
                                             std::move(characters), PickerStyle::menu, "rug.character")
                                             .fixedSize()),
                      kit_.row("러그 색", kit_.swatchRow(std::move(swatches), label(prefs.color), "rug.colorName")),
                      kit_.row("모양", picker<RugShape>("모양", prefs.shape, [this](RugShape s) { edit([&](RugPrefs& p) { p.shape = s; }); },
                                                     {{L("네모"), RugShape::rect}, {L("캐릭터 모양"), RugShape::character}},
                                                     PickerStyle::segmented, "rug.shape")
                                           .fixedSize()),
                      kit_.row("질감", picker<RugFinish>("질감", prefs.look(),
                                                      [this](RugFinish f) { edit([&](RugPrefs& p) { p.setLook(f); }); },
                                                      {{L("기본"), RugFinish::plain}, {L("리얼"), RugFinish::real}},
                                                      PickerStyle::segmented, "rug.finish")
                                           .fixedSize()),
                      kit_.row("내 이미지", HStack(6, Alignment::center,
                                                  {
                                                      Button(L("이미지 고르기…"), [this] { pickPhoto(); })
                                                          .controlSize(ControlSize::small)
                                                          .id("rug.pick"),
                                                      when(prefs.face == RugFace::photo, [&] {
                                                          // Follows the stored face, not hasPhoto: a photo
                                                          // that exists but is not the chosen face does not
                                                          // bring up this note.
                                                          return note(L("러그에 들어가 있어요")).id("rug.inUse");
                                                      }),
                                                  })),
                      when(problem_.has_value(), [&] {
                          // The dereference is valid only while problem_ holds a text, so it
                          // belongs inside this conditional builder.
                          return View(Text(*problem_)
                                          .font(Font::system(11 * k))
                                          .foregroundColor(Color::warn)
                                          .fixedSize(false, true)
                                          .id("rug.problem"));
                      }),
                      kit_.row("크기", picker<RugSize>("크기", prefs.size, [this](RugSize s) { edit([&](RugPrefs& p) { p.size = s; }); },
                                                     labelled(everyCase<RugSize>()), PickerStyle::segmented, "rug.size")),
                      kit_.row("부드러움",
                               HStack(8, Alignment::center,
                                      {
                                          picker<RugSoftness>("부드러움", prefs.softness,
                                                              [this](RugSoftness s) { edit([&](RugPrefs& p) { p.softness = s; }); },
                                                              labelled(everyCase<RugSoftness>()), PickerStyle::segmented,
                                                              "rug.softness"),
                                          Button(L("펼치기"), services_.smooth ? services_.smooth : std::function<void()>([] {}))
                                              .controlSize(ControlSize::small)
                                              .id("rug.smooth"),
                                      })),
                  });
}

View RugCard::body() {
    const bool on = services_.rug.prefs.get().on;
    // The switch reads the store when asked, while the pickers return a value fixed at build time.
    // Writing goes through edit(), so turning the rug off keeps its colour, size and other choices
    // for the next time.
    Binding<bool> rugOn{[this] { return services_.rug.prefs.get().on; },
                        [this](bool value) { edit([&](RugPrefs& p) { p.on = value; }); }};
    // With the rug off, the header and tagline remain, so it can be switched on again; the rows
    // and the help text are left out.
    return kit_.panel(
        kTool, on,
        {
            kit_.header("🧶", "바탕화면 러그", kTool, rugOn),
            kit_.tagline("접고 구기는 작은 천 러그"),
            when(on, [&] { return rows(); }),
            when(on, [&] {
                return kit_.details(
                    "rug",
                    {
                        "바탕화면에 작은 천 러그를 깔아요. 그림을 '캐릭터'로 두면 지금 고른 친구가 러그 가운데에 크게 들어가고, 마름모·줄무늬·체크·물방울 무늬도 골라요. 러그 색은 어떤 그림에도 입혀지고, 크기는 네 단계로 바꿔요. 모양을 '캐릭터 모양'으로 두면 러그가 지금 고른 친구 모양으로 오려져요. 질감 '리얼'은 털이 보송한 터프팅 러그처럼 보여요. 내 이미지를 고르면 배경이 비치는 PNG는 그 모양대로, 사진은 배경을 지우고 오려요. 가장자리를 잡아 끌면 접혀 넘어가며 뒷면이 보이고, 가운데를 이리저리 문지르면 주름이 생겨 그대로 남아요. 두 번 누르거나 오른쪽 클릭의 '빳빳하게 펼치기'로 다시 펴요.",
                        "사진은 이 컴퓨터 안에서만 변환돼요 · 직접 권리를 가진 이미지를 써 주세요",
                    });
            }),
        });
}

}  // namespace kettlemoor
