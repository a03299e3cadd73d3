/*
 * Builds the settings card for the hanging friends, from the main switch down to one row per
 * friend. body() adds options() only while the switch is on, and options() appends a slotRow() for
 * as many slots as the stored count and the slot list both allow. Controls read and write
 * HangingStore's preferences through small bindings that copy the whole value, change one part and
 * store it again. who() and choose() translate between a slot and the single text value its picker
 * works with. The store must outlive the views, since the bindings refer to it.
 */
#include "Kettlemoor/UI/DesktopSettings/Cards/HangingCard.hpp"

#include <algorithm>

#include <QFile>
#include <QFileDialog>
#include <QStringList>
#include <utility>

#include "Kettlemoor/App/Hanging/HangingLooks.hpp"
#include "Kettlemoor/App/Hanging/HangingPrefs.hpp"
#include "Kettlemoor/Services/Kit/PopoverLayer.hpp"
#include "Kettlemoor/App/Weather/WeatherWindow.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Drift/FlowRow.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Controls/Slider.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "Kettlemoor/UI/Components/PictureFileDialog.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr DesktopTool kTool = DesktopTool::hanging;
// Marks the picture entry in a picker whose other values are character ids or the empty text, so
// no character may have this id. who(), choose() and whoPicker() all depend on the same value.
constexpr const char* kPhoto = "@photo";

// A binding to one field of the stored preferences; a write stores the whole value.
template <class T>
Binding<T> field(HangingStore& store, T HangPrefs::*member) {
    return {[&store, member] { return store.prefs.get().*member; },
            [&store, member](T value) {
                // The preferences are copied at the time of the write, so moving the volume slider
                // keeps a wind or count that was changed after the card was built.
                HangPrefs prefs = store.prefs.get();
                prefs.*member = std::move(value);
                store.prefs.set(std::move(prefs));
            }};
}

// Like field(), but for one member of one slot. The index is checked on each read and write
// because the slot list may have become shorter since the row was built: a late read then gives a
// default value.
template <class T>
Binding<T> slotField(HangingStore& store, std::size_t index, T HangSlot::*member) {
    return {[&store, index, member] {
                const auto& slots = store.prefs.get().slots;
                return index < slots.size() ? slots[index].*member : T{};
            },
            [&store, index, member](T value) {
                HangPrefs prefs = store.prefs.get();
                // Leaves before set(), so a write to a slot that no longer exists stores nothing.
                if (index >= prefs.slots.size()) return;
                prefs.slots[index].*member = std::move(value);
                store.prefs.set(std::move(prefs));
            }};
}

// Pairs each enum value with its label for a picker. Without a filter all values are listed. The
// filter is a plain function pointer, so a lambda passed here cannot capture anything.
template <tessel::RawEnum E>
std::vector<std::pair<std::string, E>> labelled(bool (*offered)(E) = nullptr) {
    std::vector<std::pair<std::string, E>> options;
    for (E value : tessel::allCases<E>()) {
        if (!offered || offered(value)) options.emplace_back(label(value), value);
    }
    return options;
}

std::string feelLabel(StringFeel feel) {
    // Any feel other than springy gets the taut label, so a new enum value would need its own case
    // here.
    return feel == StringFeel::springy ? L("통통 튀는 줄") : L("팽팽한 줄");
}

}  // namespace

HangingCard::HangingCard(CardKit& kit, Services services) : kit_(kit), services_(std::move(services)) {}

std::string HangingCard::who(const HangSlot& slot) {
    // The picture is tested first because choose() leaves the character in place when a picture is
    // set. A slot holding both therefore shows as "@photo".
    if (slot.imagePath) return kPhoto;
    return slot.character.value_or("");
}

// Works on the list it is given and stores nothing itself; the caller saves only on true. For a
// slot with character "a", choosing "@photo" sets the picture and keeps "a"; choosing "b"
// afterwards clears the picture and sets "b"; choosing the empty text leaves neither.
bool HangingCard::choose(std::vector<HangSlot>& slots, std::size_t index, const std::string& value,
                         const std::function<std::optional<std::string>()>& pickPicture) {
    if (index >= slots.size()) return false;
    HangSlot& slot = slots[index];
    if (value == kPhoto) {
        // An unset pickPicture counts as a cancelled one. The slot is touched only after a path
        // has arrived, so cancelling keeps the earlier picture or character.
        const auto path = pickPicture ? pickPicture() : std::nullopt;
        if (!path) return false;
        slot.imagePath = *path;
        return true;
    }
    // The picture has to go as well, or who() would go on reporting "@photo" whatever character
    // was chosen.
    slot.imagePath.reset();
    slot.character = value.empty() ? std::nullopt : std::optional<std::string>(value);
    return true;
}

std::optional<std::string> HangingCard::choosePicture() {
    QFileDialog panel;
    panel.setWindowTitle(QString::fromStdString(L("매달 사진이나 스크린샷을 골라 주세요")));
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setMimeTypeFilters(QStringList{"image/png", "image/jpeg", "image/gif", "image/webp", "image/bmp"});
    panel.setDirectory(PictureFileDialog::startFolder());
    // The program has no window of its own in front; the panel must come out on top.
    panel.setWindowFlag(Qt::WindowStaysOnTopHint);
    // lower and restore bracket the modal exec(), and each is tested because it may be unset.
    // Nothing may return between them: restore has to run after a cancel too, which is why the
    // result is examined only afterwards.
    if (PopoverLayer::lower) PopoverLayer::lower();
    const int result = panel.exec();
    if (PopoverLayer::restore) PopoverLayer::restore();
    const QStringList files = panel.selectedFiles();
    // Both conditions are needed: a file can still be selected when the user cancels, and front()
    // must not be called on an empty list.
    if (result != QDialog::Accepted || files.isEmpty()) return std::nullopt;
    // encodeName() gives the bytes Qt uses for file names on this system, so the text can be used
    // as a path and is not meant for display.
    return QFile::encodeName(files.front()).toStdString();
}

// The index counts from zero and the badge from one, so index 0 shows "1". A tool without a tint
// falls back to a faint primary colour.
View HangingCard::slotNumber(const CardKit& kit, std::size_t index, DesktopTool tool) {
    const double k = kit.k();
    const auto tint = kit.tint(tool);
    return Text(std::to_string(index + 1))
        .font(Font::system(10 * k, FontWeight::bold, FontDesign::rounded))
        .frame(18 * k, 18 * k)
        .background(Circle().fill(tint ? tint->opacity(0.3) : Color::primary.opacity(0.1)));
}

View HangingCard::whoPicker(Binding<std::string> who) {
    // The empty value of the first entry is what who() returns for a slot with neither picture nor
    // character, so such a slot shows as the user's own character.
    std::vector<std::pair<std::string, std::string>> options{{L("지금 캐릭터"), ""}};
    for (const auto& character : OriginalCatalog::all()) options.emplace_back(character->displayName(), character->id());
    options.emplace_back(L("사진·스크린샷…"), kPhoto);
    return Picker<std::string>(L("누구"), std::move(who), std::move(options), PickerStyle::menu);
}

// The ids count from one, like the badge: index 0 gives "hanging.slot1" with "hanging.slot1.who",
// "hanging.slot1.charm" and "hanging.slot1.rope" inside it.
View HangingCard::slotRow(std::size_t index) {
    HangingStore& store = services_.store;
    // The class name before who() is required, because the binding being declared has the same
    // name and hides the member in its own initializer.
    Binding<std::string> who{[&store, index] {
                                 const auto& slots = store.prefs.get().slots;
                                 return index < slots.size() ? HangingCard::who(slots[index]) : std::string();
                             },
                             [&store, index, pick = services_.pickPicture](const std::string& value) {
                                 HangPrefs prefs = store.prefs.get();
                                 // choose() edits the copy, so a cancelled picture or a vanished
                                 // slot leaves the store untouched and set() is not called.
                                 if (choose(prefs.slots, index, value, pick)) store.prefs.set(std::move(prefs));
                             }};
    const std::string id = "hanging.slot" + std::to_string(index + 1);
    // The pickers are at least as wide as the row's design gives them, and as wide as their
    // choice's name needs; a row that does not fit goes on to a second line.
    return FlowRow{6, true}
        .body({
            slotNumber(kit_, index, kTool),
            whoPicker(std::move(who)).fixedSize().id(id + ".who"),
            Picker<Charm>(L("장식"), slotField(store, index, &HangSlot::charm), labelled<Charm>(), PickerStyle::menu)
                .frame(FrameLimits().minWidth(90))
                .fixedSize()
                .id(id + ".charm"),
            Picker<Rope>(L("줄"), slotField(store, index, &HangSlot::rope), labelled<Rope>(), PickerStyle::menu)
                .frame(FrameLimits().minWidth(76))
                .fixedSize()
                .id(id + ".rope"),
        })
        .id(id);
}

View HangingCard::options() {
    HangingStore& store = services_.store;
    const HangPrefs& prefs = store.prefs.get();
    const double k = kit_.k();
    const bool large = k > 1;

    std::vector<std::pair<std::string, std::int64_t>> counts;
    // The upper bound is included, giving the choices 1 to 5. The values are 64-bit to match the
    // picker and the count field they are bound to.
    for (std::int64_t n = 1; n <= 5; ++n) counts.emplace_back(std::to_string(n), n);
    std::vector<std::pair<std::string, StringFeel>> feels;
    for (StringFeel feel : tessel::allCases<StringFeel>()) feels.emplace_back(feelLabel(feel), feel);
    // The town's wind is chosen from a friend's own menu, not here.
    const auto winds = labelled<WindLevel>([](WindLevel level) { return level != WindLevel::local; });

    // A vector rather than a fixed list, because the friend rows are appended to it at the end.
    // The volume slider is disabled with the chime, while the sample button also needs the general
    // friend sounds to be on.
    std::vector<View> rows{
        kit_.row("몇 명", Picker<std::int64_t>(L("몇 명"), field(store, &HangPrefs::count), std::move(counts),
                                              PickerStyle::segmented)
                             .controlSize(ControlSize::small)
                             .id("hanging.count")),
        kit_.row("바람", Picker<WindLevel>(L("바람"), field(store, &HangPrefs::wind), winds, PickerStyle::menu)
                           .fixedSize()
                           .id("hanging.wind")),
        when(prefs.wind == WindLevel::local && !services_.weather.on(),
             [&] {
                 return View(Text(L("날씨 창문을 켜 두면 그 도시 바람을 따라요. 지금은 산들바람이에요"))
                                 .font(Font::system(10 * k))
                                 .foregroundColor(Color::secondary)
                                 .fixedSize(false, true)
                                 .padding(Edges::leading, large ? 115.8 : 102)
                                 .id("hanging.windNote"));
             }),
        kit_.row("풍경 소리",
                 HStack(6, Alignment::center,
                        {
                            kit_.onOff("풍경 소리", field(store, &HangPrefs::sound), kTool).id("hanging.sound"),
                            Slider(field(store, &HangPrefs::volume), 0, 1)
                                .frame(90, std::nullopt)
                                .controlSize(ControlSize::small)
                                .id("hanging.volume")
                                .disabled(!prefs.sound),
                            Button(L("들어보기"),
                                   [this] {
                                       // An unset sampleChime makes the click do nothing. This
                                       // callback captures the card itself rather than the store,
                                       // so the card must still exist when the button is pressed.
                                       if (services_.sampleChime) services_.sampleChime();
                                   })
                                .controlSize(ControlSize::small)
                                .id("hanging.sample")
                                .disabled(!(prefs.sound && services_.settings.friendSounds.get())),
                        })),
        kit_.row("항상 위", kit_.onOff("다른 창보다 위에 두기", field(store, &HangPrefs::onTop), kTool).id("hanging.onTop")),
        kit_.row("줄 느낌", Picker<StringFeel>(L("줄 느낌"), field(store, &HangPrefs::feel), std::move(feels),
                                              PickerStyle::segmented)
                              .controlSize(ControlSize::small)
                              .id("hanging.feel")),
        kit_.row("맨 위에서",
                 HStack(6, Alignment::center,
                        {
                            kit_.onOff("화면 맨 위에서 매달기", field(store, &HangPrefs::fromTop), kTool).id("hanging.fromTop"),
                            Text(L("위쪽 패널 너머로 줄이 보여요")).font(Font::system(11 * k)).foregroundColor(Color::secondary),
                        })),
        kit_.row("스치면 흔들기",
                 kit_.onOff("커서가 스치면 흔들기", field(store, &HangPrefs::pokeOnHover), kTool).id("hanging.poke")),
    };
    // A stored count below 1 shows no friend rows.
    const std::size_t shown =
        prefs.count > 0 ? std::min(static_cast<std::size_t>(prefs.count), prefs.slots.size()) : std::size_t(0);
    // The smaller of count and list length wins: a count of 5 with 3 slots gives 3 rows. The test
    // for a positive count comes before the cast because -1 as an unsigned size would be huge, and
    // all slots would be shown.
    for (std::size_t i = 0; i < shown; ++i) rows.push_back(slotRow(i));
    return VStack(7, Alignment::leading, std::move(rows)).id("hanging.options");
}

View HangingCard::body() {
    HangingStore& store = services_.store;
    // One reading decides the panel's look and both conditional blocks, so the options and their
    // explanation appear and disappear together with the switch.
    const bool on = store.prefs.get().on;
    return kit_.panel(kTool, on,
                      {
                          kit_.header("🎐", "대롱대롱 친구", kTool, field(store, &HangPrefs::on)),
                          kit_.tagline("위쪽 패널에 매달려 살랑살랑"),
                          when(on, [&] { return options(); }),
                          when(on, [&] {
                              return kit_.details(
                                  "hanging",
                                  {"위쪽 패널 바로 아래 줄에 매달려 흔들려요. 잡아서 던지면 줄이 늘었다 튕기고, 누르면 풍경 소리가 나요. 끌어다 놓고 잠깐 멈췄다 놓으면 그 자리, 그 줄 길이로 다시 매달아요. 다른 화면으로 끌어 옮길 수도 있어요."});
                          }),
                      });
}

}  // namespace kettlemoor
