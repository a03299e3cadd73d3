// UI/Creator holds the character creator: its model, the cut-out editor, the frame player, undo.
#include "Kettlemoor/UI/Creator/CharacterCreatorView.hpp"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "Kettlemoor/AIDraw/AutoRefine.hpp"
#include "Kettlemoor/App/Kit/FriendCry.hpp"
#include "Kettlemoor/App/StatusMenu/StatusMenuIcon.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CharacterFileError.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Making/RealSprite.hpp"
#include "Kettlemoor/UI/Creator/CutoutEditorView.hpp"
#include "Kettlemoor/UI/Components/PageScaffold.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Controls/ProgressView.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// Compares ids without regard to case: "a1F" equals "A1f". The four-iterator equal also makes ids
// of different lengths unequal instead of reading past the shorter one. The parameters are
// unsigned char because toupper is undefined for negative values other than EOF.
bool sameID(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::toupper(x) == std::toupper(y);
    });
}

View fullWidth(const View& view) { return view.frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading)); }

}  // namespace

CharacterCreatorView::CharacterCreatorView(AppSettings& settings, CustomCharacterStore& store,
                                           std::optional<CustomCharacter> editing, std::optional<PhotoLook> initialLook,
                                           std::function<void()> onDone)
    : CharacterCreatorView(settings, store, std::move(editing), std::move(initialLook), std::move(onDone), Services{}) {}

// services comes by value so that its parts can be moved into the members; a part left empty falls
// back to the program's shared or standard one. The callbacks connected below capture this, so the
// page must stay at its address.
CharacterCreatorView::CharacterCreatorView(AppSettings& settings, CustomCharacterStore& store,
                                           std::optional<CustomCharacter> editing, std::optional<PhotoLook> initialLook,
                                           std::function<void()> onDone, Services services)
    : settings_(settings),
      store_(store),
      onDone_(std::move(onDone)),
      refine_(services.refine ? *services.refine : AutoRefine::shared()),
      cry_(services.cry ? *services.cry : FriendCry::shared()),
      dialogs_(services.dialogs ? std::move(*services.dialogs) : Dialogs::standard()),
      trayShown_(services.trayShown ? std::move(services.trayShown) : StatusMenuIcon::trayAvailable),
      model_(std::make_unique<CreatorModel>(editing, store, initialLook,
                                            services.model ? std::move(*services.model) : CreatorModel::Services::live())),
      self_(std::make_shared<CharacterCreatorView*>(this)) {
    const auto announce = [this] { changed.emit(); };
    watch_.push_back(model_->changed.connect(announce));
    watch_.push_back(settings_.willChange.connect(announce));
    watch_.push_back(refine_.route.didChange.connect(announce));
}

// Order matters: the pointer is cleared first so that a late dialog answer finds null, then the
// subscriptions go, so that a change the model reports during leave() no longer reaches a host
// through a page being destroyed.
CharacterCreatorView::~CharacterCreatorView() {
    *self_ = nullptr;
    watch_.clear();
    model_->leave();
}

bool CharacterCreatorView::isNew() const { return !model_->editingID().has_value(); }

// Puts the page together anew on each call and, while a slot is being trimmed, lays the editor
// over it. It also destroys a closed editor, so it must not run from inside one of the editor's
// callbacks.
View CharacterCreatorView::body() {
    View page = PageScaffold(isNew() ? L("새 캐릭터 만들기") : L("꾸미기"), onDone_,
                             footer().controlSize(ControlSize::small).padding(Edges::horizontal, 14), std::nullopt,
                             content());
    if (!trimming_) {
        editorWatch_ = {};
        editor_.reset();
    } else if (editor_) {
        // The page stays underneath but is disabled and hidden from accessibility, so that only
        // the editor can be used.
        page = ZStack({page.disabled().accessibilityHidden(),
                       editor_->body().frame(FrameLimits().maxWidth(infinity).maxHeight(infinity)).background(
                           Color::windowBackground)});
    }
    // The route check only reads; it runs each time the page comes on screen.
    return page.onAppear([this] { refine_.check(); });
}

View CharacterCreatorView::content() {
    const auto& m = *model_;
    std::vector<View> sections{
        identityPanel(),
        fullWidth(slotView(CustomSlot::normal, 128)),
        moreSection(),
        fullWidth(autoLine()),
        fullWidth(Text(privacyLine() + L(" · 직접 권리를 가진 이미지를 써 주세요"))
                      .font(Font::system(10))
                      .foregroundColor(Color::secondary)),
        when(m.message().has_value(), [&] {
            return fullWidth(Text(m.message().value_or("")).font(Font::system(11)).foregroundColor(Color::warn));
        }),
    };
    // Both preview sets must be there, since both are dereferenced below; until then the hint
    // stands in their place.
    if (m.preview() && m.bar()) {
        sections.push_back(lookPanel().font(Font::system(12)));
        sections.push_back(menuBars(*m.bar()));
        sections.push_back(poses(*m.preview()));
    } else {
        sections.push_back(Text(L("그림 한 장이면 충분해요. 넣으면 움직이는 모습을 여기서 미리 볼 수 있어요"))
                               .font(Font::system(12))
                               .foregroundColor(Color::secondary)
                               .multilineTextAlignment(TextAlignment::center)
                               .padding(8)
                               .frame(FrameLimits().maxWidth(infinity).minHeight(60))
                               .background(RoundedRectangle(12).fill(Color::primary.opacity(0.06))));
    }
    return VStack(8, Alignment::leading, std::move(sections));
}

// The getter joins the user's choice with the pictures, while the setter stores only the choice.
// With a rest picture in place, set(false) clears showMore_ yet get() stays true; the section
// closes once that picture and any busy one are gone.
Binding<bool> CharacterCreatorView::moreSlots() {
    return {[this] {
                const auto& inputs = model_->inputs();
                return showMore_ || inputs.contains(CustomSlot::rest) || inputs.contains(CustomSlot::busy);
            },
            [this](bool open) {
                showMore_ = open;
                changed.emit();
            }};
}

View CharacterCreatorView::moreSection() {
    const auto more = moreSlots();
    // Read once, so the arrow, the spoken value and the click agree: a click writes the opposite
    // of what was drawn, and the emitted change lets the host rebuild with the new state.
    const bool open = more.get();
    const std::string title = L("다른 모습도 넣기 (선택)");
    View disclosure =
        Button(HStack(4, Alignment::center,
                      {Symbol("chevron.right").font(Font::system(9, FontWeight::semibold)).rotationEffect(open ? 90 : 0),
                       Text(title).font(Font::system(11))}),
               [more, open] { more.set(!open); }, ButtonStyles::plain)
            .accessibilityLabel(title)
            .accessibilityValue(L(open ? "펼침" : "접힘"));
    return VStack(0, Alignment::leading,
                  {disclosure, when(open, [this] {
                       return HStack(8, Alignment::top,
                                     {fullWidth(slotView(CustomSlot::rest, 84)), fullWidth(slotView(CustomSlot::busy, 84))})
                           .padding(Edges::top, 4);
                   })});
}

// Without a status the line is an empty view. On failure the status message goes into the help
// text, and the line itself stays the same.
View CharacterCreatorView::autoLine() const {
    const auto& status = model_->autoStatus();
    if (!status) return {};
    using Kind = CreatorModel::AutoStatus::Kind;
    const auto line = [](const std::string& text) {
        return Text(text).font(Font::system(10)).foregroundColor(Color::secondary);
    };
    switch (status->kind) {
        case Kind::drawing:
            return HStack(6, Alignment::center,
                          {ProgressView().controlSize(ControlSize::mini),
                           line(L("AI가 자는 모습·뛰는 모습을 그리는 중… 먼저 저장해도 다 그리면 반영돼요"))});
        case Kind::done: return line(L("AI가 비어 있던 모습을 그렸어요 ('AI' 표시)"));
        case Kind::failed: return line(L("AI 다듬기를 못 해서 사진으로 만들었어요")).help(status->message);
    }
    return {};
}

// The route is asked first: without one the plain local sentence is returned even if the setting
// is on. With a route, the setting decides between the line that says where photos are sent and
// the one that says it can be turned on.
std::string CharacterCreatorView::privacyLine() const {
    if (!refine_.route.get()) return L("사진은 이 컴퓨터 안에서만 변환돼요");
    if (settings_.aiAutoRefine.get()) {
        return L("자동 다듬기: 빈 모습을 그릴 때 사진이 %@로 보내져요 (설정에서 끌 수 있어요)",
                 L("이 컴퓨터에 로그인된 ChatGPT(OpenAI)"));
    }
    return L("사진은 이 컴퓨터 안에서만 변환돼요 (AI 자동 다듬기는 설정에서 켤 수 있어요)");
}

// working() must be empty, and there must be an input picture or art. One input with nothing in
// work gives true; the same input while an entry is still in working() gives false.
bool CharacterCreatorView::canSave() const {
    return model_->working().empty() && (!model_->inputs().empty() || model_->art().has_value());
}

std::string CharacterCreatorView::saveTitle() const {
    if (!isNew()) return L("변경 저장");
    // Where no tray shows the status icon, saving makes the new character the shown one, and no more.
    return trayShown_() ? L("저장하고 트레이에 두기") : L("저장하고 이 캐릭터로 바꾸기");
}

View CharacterCreatorView::footer() {
    return HStack(8, Alignment::center,
                  {
                      when(!isNew(), [this] {
                          return View(Button(Text(L("삭제…")).foregroundColor(Color::red), [this] { askDelete(); }));
                      }),
                      Spacer(),
                      Button(saveTitle(), [this] { save(); },
                             ButtonStyles::borderedProminent)
                          .keyboardShortcut(Key::enter)
                          .disabled(!canSave()),
                  });
}

// Stores the character first and touches the settings only when that succeeded, so a failure
// leaves the shown character as it was and the page open with a message.
void CharacterCreatorView::save() {
    std::optional<CustomCharacter> saved;
    try {
        saved = model_->save(store_);
    } catch (const CharacterFileError& error) {
        // Only the store's own refusal of a further character is the limit; a new page keeps
        // being new after its first save, so counting the store's characters would misname
        // other failures.
        model_->setMessage(error.kind() == CharacterFileError::Kind::fileWriteOutOfSpace
                               ? L("캐릭터는 %lld개까지 만들 수 있어요.", static_cast<long long>(CustomCharacterStore::limit))
                               : L("저장하지 못했어요: %@", std::string(error.what())));
        return;
    } catch (const std::exception& error) {
        model_->setMessage(L("저장하지 못했어요: %@", std::string(error.what())));
        return;
    }
    // The id goes in before the switch to custom, so at the switch the setting already names the
    // saved character, not an earlier one.
    settings_.customCharacterID.set(saved->id);
    settings_.character.set(tessel::SpriteCharacter::custom);
    // Comes last because the host may drop the page in this call, after which no member may be
    // touched.
    onDone_();
}

// Ignores a second request while a question is open, and any request for a new character. The flag
// is set before the dialog is asked for, so an answer given at once, inside confirmDelete, still
// finds it set and can clear it.
void CharacterCreatorView::askDelete() {
    if (confirmDelete_ || isNew()) return;
    confirmDelete_ = true;
    changed.emit();
    // The callback holds only a weak pointer, so it keeps nothing of the page alive. After the
    // page is gone lock() fails; while it is being destroyed, the pointer behind it is null.
    std::weak_ptr<CharacterCreatorView*> self = self_;
    dialogs_.confirmDelete(L("이 캐릭터를 지울까요?"), L("만든 캐릭터와 저장된 그림이 이 컴퓨터에서 사라져요."),
                           [self](bool remove) {
                               const auto page = self.lock();
                               if (!page || !*page) return;
                               (*page)->confirmDelete_ = false;
                               if (remove) {
                                   (*page)->deleteCharacter();
                               } else {
                                   (*page)->changed.emit();
                               }
                           });
}

void CharacterCreatorView::deleteCharacter() {
    // A copy, since the id is still needed after the store has removed the character.
    const auto id = model_->editingID();
    if (!id) return;
    try {
        store_.remove(*id);
    } catch (const std::exception& error) {
        model_->setMessage(L("지우지 못했어요: %@", std::string(error.what())));
        // A failed removal ends here: the sounds and settings are left alone and the page stays
        // open with the message.
        return;
    }
    // Forgets the loaded own-cry players; the folder went with the character.
    cry_.clear(store_.root() / *id / "sounds");
    // Only deleting the character now shown brings back the dog. With custom and "A1" in the
    // settings, deleting "a1" switches and deleting "b2" doesn't; with a character other than
    // custom shown, nothing changes.
    const auto shown = settings_.customCharacterID.get();
    if (settings_.character.get() == tessel::SpriteCharacter::custom && shown && sameID(*shown, *id)) {
        settings_.character.set(tessel::SpriteCharacter::dog);
    }
    onDone_();
}

// Does nothing when the slot has no picture to trim or when a trim is already under way, so at
// most one editor is open.
void CharacterCreatorView::openTrim(CustomSlot slot) {
    auto picture = model_->editableCut(slot);
    if (!picture || trimming_) return;
    const auto close = [this] {
        trimming_.reset();
        changed.emit();
    };
    // The new cut is stored before showCurrent() and picturesChanged() are called, so both find it
    // in the model; closing comes last.
    editor_ = std::make_unique<CutoutEditorView>(
        *picture,
        [this, slot, close](const tessel::RGBAImage& trimmed) {
            model_->setPhotoCut(slot, RealSprite::source(trimmed));
            model_->showCurrent(slot);
            model_->picturesChanged();
            close();
        },
        close);
    // The editor is drawn inside the page, so its changes must count as changes of the page.
    editorWatch_ = editor_->changed.connect([this] { changed.emit(); });
    trimming_ = slot;
    changed.emit();
}

}  // namespace kettlemoor
