// The creator page's identity panel: name, voice, cries and the own click sounds.

#include "Kettlemoor/App/Kit/FriendCry.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/UI/Creator/CharacterCreatorView.hpp"
#include "Kettlemoor/UI/Components/Panel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Persona.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;
using tessel::PersonaStyle;

namespace {

View caption(const std::string& text) { return Text(text).font(Font::system(11)).foregroundColor(Color::secondary); }

// The separator depends on out, not on the position: {"a", "b"} with ", " gives "a, b", and a
// leading empty text leaves no separator behind it. No texts give an empty string.
std::string joined(const std::vector<std::string>& texts, const std::string& separator) {
    std::string out;
    for (const auto& text : texts) out += (out.empty() ? "" : separator) + text;
    return out;
}

}  // namespace

// The same folder that deleteCharacter() clears. The path is built from the id, so there is none
// while the model edits no saved character.
std::optional<std::filesystem::path> CharacterCreatorView::soundsFolder() const {
    const auto& id = model_->editingID();
    if (!id) return std::nullopt;
    return store_.root() / *id / "sounds";
}

View CharacterCreatorView::identityPanel() {
    CreatorModel& model = *model_;
    std::vector<std::pair<std::string, PersonaStyle>> voices;
    for (const PersonaStyle style : tessel::EnumCases<PersonaStyle>::values) voices.emplace_back(tessel::label(style), style);
    // The bindings hold a reference to the model and ask it on each read, so they follow changes
    // made elsewhere, but they must not be used after the page and its model are gone.
    const Binding<std::string> name{[&model] { return model.name(); },
                                    [&model](std::string text) { model.setName(std::move(text)); }};
    const Binding<PersonaStyle> voice{[&model] { return model.voice(); },
                                      [&model](PersonaStyle style) { model.setVoice(style); }};
    const Binding<std::string> cries{[&model] { return model.cries(); },
                                     [&model](std::string text) { model.setCries(std::move(text)); }};
    const auto folder = soundsFolder();

    return Panel({
        HStack(8, {caption(L("이름")), TextField(CustomCharacter::defaultName(), name).id("creator.name"),
                   Picker(L("말투"), voice, std::move(voices)).fixedSize().controlSize(ControlSize::small)}),
        when(model.voice() == PersonaStyle::cry,
             [&] {
                 return VStack(
                     8, Alignment::leading,
                     {HStack(8, {caption(L("울음소리")),
                                 TextField(joined(tessel::Persona::neutralCries(), ", "), cries).id("creator.cries")}),
                      Text(L("쉼표로 나눠 6개까지, 하나에 8자까지 써요"))
                          .font(Font::system(10))
                          .foregroundColor(Color::secondary)});
             }),
        when(folder.has_value(), [&] { return HStack(8, {soundRow(*folder)}); }),
    });
}

// sounds_ caches the number of files: it is 0 until onAppear counts the folder, and the emitted
// change then lets the row be redrawn. Adding and clearing update it the same way, so building the
// row asks cry_ for nothing.
View CharacterCreatorView::soundRow(const std::filesystem::path& folder) {
    const bool none = sounds_ == 0;
    const std::string count = none ? L("없으면 만든 목소리로 울어요") : L("%lld개", static_cast<long long>(sounds_));
    // The folder is captured by value because the click may come after the reference parameter has
    // ended. A cancelled choice changes nothing.
    const auto add = [this, folder] {
        const auto chosen = dialogs_.chooseSounds(L("3초 안의 짧은 소리 파일을 10개까지 골라 주세요"));
        if (chosen.empty()) return;
        // The result of add() replaces the count rather than being added to it, so it has to be
        // the folder's total.
        sounds_ = int(cry_.add(chosen, folder));
        changed.emit();
    };
    const auto clear = [this, folder] {
        cry_.clear(folder);
        sounds_ = 0;
        changed.emit();
    };
    // At the file limit the add button is disabled, and the clear button, shown from the first
    // file on, is this row's way to make room.
    return HStack(8, {
                         caption(L("누르면 소리")),
                         Button(L("소리 파일 넣기…"), add)
                             .controlSize(ControlSize::small)
                             .disabled(sounds_ >= int(FriendCry::maxFiles)),
                         when(!none, [&] { return View(Button(L("소리 지우기"), clear).controlSize(ControlSize::small)); }),
                         Text(count).font(Font::system(10)).foregroundColor(Color::secondary),
                     })
        .onAppear([this, folder] {
            sounds_ = int(cry_.files(folder).size());
            changed.emit();
        });
}

}  // namespace kettlemoor
