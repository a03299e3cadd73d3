#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacter.hpp"
#include "Kettlemoor/Sprite/Custom/CustomSlot.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/Sprite/Custom/PhotoLook.hpp"
#include "Kettlemoor/Sprite/Looks/SpriteImage.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/FrameArt.hpp"
#include "TesselCore/Persona.hpp"
#include "TesselCore/RGBAImage.hpp"

namespace kettlemoor {

struct ChatGPTCharacterClient;

// The state behind the character creator page: the character being made or edited, its
// pictures per slot (the user's cut-outs, and AI drawings filling the empty slots), the pixel
// bases made from them and the previews drawn from those. Every member is used on the main
// thread; the cut-out of a new picture and the AI touch-up run off it and are handed back.
class CreatorModel {
public:
    using Picture = tessel::RGBAImage;
    using Pictures = std::map<CustomSlot, Picture>;
    // Frames per pose (DogPose order), or per extra motion (ExtraMotion order).
    using Previews = std::vector<SpriteFrames>;

    // State of the AI touch-up.
    struct AutoStatus {
        enum class Kind { failed, drawing, done };
        Kind kind = Kind::drawing;
        std::string message;  // failed only

        static AutoStatus failed(std::string message) { return {Kind::failed, std::move(message)}; }
        static AutoStatus drawing() { return {Kind::drawing, {}}; }
        static AutoStatus done() { return {Kind::done, {}}; }
        friend bool operator==(const AutoStatus&, const AutoStatus&) = default;
    };

    // A made-up touch-up state for the screenshot renderer.
    struct QAState {
        bool drawing = false;
        Pictures cuts;
        std::optional<std::string> failure;
    };

    // Who draws the empty slots: ready tells whether the drawing program is there and signed in,
    // draw draws pictures for the slots that have none (photo mode) or throws. Both block and are
    // called off the main thread.
    struct AutoDrawer {
        std::function<bool(std::stop_token)> ready;
        std::function<Pictures(const Pictures& photos, std::stop_token)> draw;

        // The user's Codex program through the client.
        static AutoDrawer codex(ChatGPTCharacterClient client);
    };

    // What the model works with beyond its store; live() is the program's.
    struct Services {
        platform::MainQueue* queue = nullptr;
        // Runs work off the main thread: the cut-out of one picture, and one AI drawing.
        std::function<void(std::function<void()>)> cutOff;
        std::function<void(std::function<void()>)> drawOff;
        // The subject of a picture: CustomSprite::checkedCutout with the vision step, not AI art.
        std::function<std::optional<CustomSprite::Cutout>(const Picture&)> cutout;
        // A newly made drawer for each touch-up.
        std::function<AutoDrawer()> drawer;
        // Whether the user has the automatic touch-up on.
        std::function<bool()> autoRefine;
        // Whether the route check found the program ready: the page tells the user that pictures
        // are sent only then, so nothing is sent otherwise.
        std::function<bool()> routeReady;

        static Services live();
    };

    // Pictures a new character starts with, and a made-up touch-up state; set by the
    // screenshot renderer only, read when a model is made and by the touch-up.
    static inline Pictures qaInputs;
    static inline std::optional<QAState> qaAI;

    // Seconds from the last change of the pictures to the start of the touch-up.
    static constexpr double autoDelay = 1.2;
    // Longest side a picture is read at.
    static constexpr int maxPixel = 2048;

    // A model for a new character (editing none) or for a saved one; look overrides the look
    // the character starts with. The previews are made at once. The store must outlive a
    // touch-up still running when the model goes.
    CreatorModel(const std::optional<CustomCharacter>& editing, CustomCharacterStore& store,
                 const std::optional<PhotoLook>& look, Services services = Services::live());
    ~CreatorModel();
    CreatorModel(const CreatorModel&) = delete;
    CreatorModel& operator=(const CreatorModel&) = delete;

    // After every change of a published value; the page rebuilds on it.
    platform::Signal<> changed;

    // Published values.
    const std::string& name() const { return name_; }
    tessel::PersonaStyle voice() const { return voice_; }
    const std::string& cries() const { return cries_; }
    bool lightRim() const { return lightRim_; }
    bool flipped() const { return flipped_; }
    bool chibi() const { return chibi_; }
    const PhotoLook& look() const { return look_; }
    const Pictures& inputs() const { return inputs_; }
    const std::set<CustomSlot>& working() const { return working_; }
    const std::optional<std::string>& message() const { return message_; }
    // Every pose at pixel size 4 (136 x 80 points); none with nothing to show.
    const std::optional<Previews>& preview() const { return preview_; }
    // Every pose at pixel size 1 (34 x 20 points), for the menu-bar previews.
    const std::optional<Previews>& bar() const { return bar_; }
    // Photo look only: every extra motion at pixel size 4.
    const Previews& extras() const { return extras_; }
    const std::optional<AutoStatus>& autoStatus() const { return auto_; }
    const std::optional<tessel::FrameArt>& art() const { return art_; }

    void setName(std::string name);
    void setVoice(tessel::PersonaStyle voice);
    void setCries(std::string cries);
    void setLightRim(bool on);
    void setFlipped(bool on);
    void setChibi(bool on);
    void setLook(const PhotoLook& look);
    // The page's own notices (a failed save or delete) go where the pictures' notices go.
    void setMessage(std::optional<std::string> message);

    // Not published.
    const std::optional<std::string>& editingID() const { return editingID_; }
    double created() const { return created_; }
    const std::map<CustomSlot, Bitmap>& bases() const { return bases_; }
    std::uint64_t generation() const { return generation_; }
    const std::optional<std::string>& savedID() const { return savedID_; }
    const Pictures& photos() const { return photos_; }
    const Pictures& photoCuts() const { return photoCuts_; }
    const Pictures& aiCuts() const { return aiCuts_; }
    bool drawing() const { return drawTask_ != nullptr; }

    // Every picture has pixel-art size (at most 68 x 40); false without pictures.
    bool allPixelArt() const;
    // The pictures handed to the AI: per slot with a photo cut-out, its cropped photo, else the
    // cut-out itself when larger than pixel-art size.
    Pictures aiSources() const;

    // Cuts the subject out of a picture file or picture bytes on a worker and puts it into the slot.
    void add(const std::filesystem::path& url, CustomSlot slot);
    void add(const std::vector<std::uint8_t>& data, CustomSlot slot);
    void remove(CustomSlot slot);
    // The slot's photo cut-out when it is larger than pixel-art size; what the trim editor edits.
    std::optional<Picture> editableCut(CustomSlot slot) const;
    // The slot shows an AI drawing rather than the user's picture.
    bool showsAI(CustomSlot slot) const;

    // After the trim editor: store the edited picture (already through RealSprite::source) as the
    // slot's photo cut-out, then showCurrent(slot) and picturesChanged().
    void setPhotoCut(CustomSlot slot, Picture picture);
    void showCurrent(CustomSlot slot);
    void picturesChanged();

    // Starts the touch-up of the empty slots unless something rules it out.
    void startAuto(AutoDrawer chatGPT);
    // Saves the character and answers it as saved. Throws the store's CharacterFileError, and
    // then nothing changes.
    CustomCharacter save(CustomCharacterStore& store);
    // The page goes away: an unsaved character's touch-up is stopped; a saved one's is left to
    // finish and merge into the saved character.
    void leave();

private:
    using Loader = std::function<std::optional<Picture>()>;
    struct CutResult;
    struct DrawResult;
    struct Shared;

    void process(CustomSlot slot, Loader loader);
    void applyCut(CustomSlot slot, std::uint64_t request, std::optional<CutResult> result);
    void place(const Picture& picture, CustomSlot slot);
    void rebase();
    void rebuild();
    void cancelDraw();
    void applyDraw(DrawResult result, const std::map<CustomSlot, CustomCharacterStore::PixelSize>& basis);
    int baseHeight() const;
    void announce();

    Services services_;
    std::optional<std::string> editingID_;
    double created_ = 0;
    std::string name_;
    tessel::PersonaStyle voice_ = tessel::PersonaStyle::auto_;
    std::string cries_;
    bool lightRim_ = false;
    bool flipped_ = false;
    bool chibi_ = true;
    PhotoLook look_;
    Pictures inputs_;
    std::set<CustomSlot> working_;
    // Per slot, the number of the newest picture asked for; an older cut-out arriving later is
    // dropped.
    std::map<CustomSlot, std::uint64_t> requests_;
    std::optional<std::string> message_;
    std::optional<Previews> preview_;
    std::optional<Previews> bar_;
    Previews extras_;
    std::map<CustomSlot, Bitmap> bases_;
    std::optional<AutoStatus> auto_;
    std::optional<tessel::FrameArt> art_;
    // The running touch-up: its stop request; reset when its result is applied or dropped.
    std::shared_ptr<std::stop_source> drawTask_;
    std::uint64_t generation_ = 0;
    std::optional<std::string> savedID_;
    CustomCharacterStore& store_;
    Pictures photos_;
    Pictures photoCuts_;
    Pictures aiCuts_;
    platform::Cancellable autoStart_;
    // What outlives the model for work still running: whether it is alive, and what a
    // touch-up finishing after it needs to merge its pictures into the saved character.
    std::shared_ptr<Shared> shared_;
};

}  // namespace kettlemoor
