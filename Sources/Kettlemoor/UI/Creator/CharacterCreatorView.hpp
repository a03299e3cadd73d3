#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomSlot.hpp"
#include "Kettlemoor/Sprite/Custom/PhotoLook.hpp"
#include "Kettlemoor/UI/Creator/CreatorModel.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/View.hpp"

class QMimeData;

namespace kettlemoor {

class AppSettings;
class AutoRefine;
class CustomCharacterStore;
class CutoutEditorView;
class FriendCry;

// The maker page of the user's own characters: the identity panel, the picture slots, the lines
// about the AI touch-up and privacy, the look controls with the live previews, and the footer that
// saves the character (and makes it the shown one) or deletes a saved one. One model per page
// object, kept while the page is shown; the page goes away with leave(). Main thread.
class CharacterCreatorView {
public:
    // What the page asks of the desktop. Tests put in their own answers.
    struct Dialogs {
        // The delete question with "지우기" and "취소"; answered once with whether to delete.
        std::function<void(const std::string& title, const std::string& message, std::function<void(bool remove)> answered)>
            confirmDelete;
        // One PNG, JPEG or HEIC picture, or none when the choice was cancelled.
        std::function<std::optional<std::filesystem::path>(const std::string& message)> choosePicture;
        // Audio files, several at once; empty when the choice was cancelled.
        std::function<std::vector<std::filesystem::path>(const std::string& message)> chooseSounds;

        // The program's own dialogs over Qt.
        static Dialogs standard();
    };

    // What the page works with besides the settings and the store; an absent one is the program's.
    struct Services {
        AutoRefine* refine = nullptr;
        FriendCry* cry = nullptr;
        std::optional<Dialogs> dialogs;
        std::optional<CreatorModel::Services> model;
        // Whether the desktop has a system tray for the character's status icon.
        std::function<bool()> trayShown;
    };

    CharacterCreatorView(AppSettings& settings, CustomCharacterStore& store, std::optional<CustomCharacter> editing,
                         std::optional<PhotoLook> initialLook, std::function<void()> onDone);
    CharacterCreatorView(AppSettings& settings, CustomCharacterStore& store, std::optional<CustomCharacter> editing,
                         std::optional<PhotoLook> initialLook, std::function<void()> onDone, Services services);
    // Leaving the page: the model's leave().
    ~CharacterCreatorView();
    CharacterCreatorView(const CharacterCreatorView&) = delete;
    CharacterCreatorView& operator=(const CharacterCreatorView&) = delete;

    viewkit::View body();

    // After a change of the model, the settings, the route check or the page's own state; hosts
    // rebuild on it.
    platform::Signal<> changed;

    CreatorModel& model() { return *model_; }
    const CreatorModel& model() const { return *model_; }

    // A new character is being made (the model edits none).
    bool isNew() const;

    // The frame, status lines and footer.
    viewkit::View content();
    // Open while the user opened it or while rest or busy holds a picture.
    viewkit::Binding<bool> moreSlots();
    viewkit::View moreSection();
    viewkit::View autoLine() const;
    std::string privacyLine() const;
    viewkit::View footer();
    // The main button's title: what saving does here.
    std::string saveTitle() const;
    bool canSave() const;
    void save();
    // "삭제…": asks first; "지우기" deletes.
    void askDelete();
    void deleteCharacter();
    bool confirmingDelete() const { return confirmDelete_; }

    // The trim editor over the page for the slot being trimmed; opened by a slot's eraser button
    // when the slot has a picture to trim.
    std::optional<CustomSlot> trimming() const { return trimming_; }
    void openTrim(CustomSlot slot);
    CutoutEditorView* trimEditor() { return trimming_ ? editor_.get() : nullptr; }

    // The identity panel: name, voice, cries for the crying voice, own sounds for a saved character.
    viewkit::View identityPanel();
    // The own sounds of a saved character, in that folder.
    viewkit::View soundRow(const std::filesystem::path& folder);
    // The own-sounds folder of the edited character; none for a new one.
    std::optional<std::filesystem::path> soundsFolder() const;
    int sounds() const { return sounds_; }
    // The look panel: the look pickers and the chibi, mirror and light rim switches.
    viewkit::View lookPanel();
    viewkit::View lookPickers();
    // A titled segmented picker over one of the look's options.
    template <class Option>
    viewkit::View lookRow(const std::string& title, viewkit::Binding<Option> selection,
                          std::vector<std::pair<std::string, Option>> options);
    // The walk and sprint frames on a light and on a dark menu bar.
    viewkit::View menuBars(const CreatorModel::Previews& bar);

    // The picture slots and the preview grid.
    viewkit::View slotView(CustomSlot slot, double height);
    viewkit::View slotBox(CustomSlot slot, double height);
    // The line under a slot: when its picture is used, or which slot stands in for it.
    std::string slotHint(CustomSlot slot) const;
    // When a slot's picture is used ("쉬고 잘 때", ...).
    static std::string hint(CustomSlot slot);
    // Runs the picture chooser for the slot and hands a chosen file to the model.
    void choose(CustomSlot slot);
    // A drop on the slot: its first file goes where a chosen one goes (never through a link),
    // picture data is read as such; anything else is refused with the model's picture notice.
    bool drop(const QMimeData& dropped, CustomSlot slot);
    viewkit::View poses(const CreatorModel::Previews& preview) const;
    // The caption of a pose cell: the slot whose picture it shows, " · ", the pose.
    std::string poseCaption(tessel::DogPose pose) const;

private:
    AppSettings& settings_;
    CustomCharacterStore& store_;
    std::function<void()> onDone_;
    AutoRefine& refine_;
    FriendCry& cry_;
    Dialogs dialogs_;
    std::function<bool()> trayShown_;
    std::unique_ptr<CreatorModel> model_;
    bool confirmDelete_ = false;
    bool showMore_ = false;
    std::optional<CustomSlot> trimming_;
    // Kept until the next body() after it closes: it closes from inside its own callbacks.
    std::unique_ptr<CutoutEditorView> editor_;
    platform::Subscription editorWatch_;
    int sounds_ = 0;
    // Cleared when the page goes, so that a dialog answered later finds no page.
    std::shared_ptr<CharacterCreatorView*> self_;
    std::vector<platform::Subscription> watch_;
};

}  // namespace kettlemoor
