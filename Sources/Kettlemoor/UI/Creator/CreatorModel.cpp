/*
 * Builds the creator's state, passes edits on to the page, and saves or drops the character. The
 * constructor sorts a saved character's pictures into the user's cut-outs and AI drawings, places
 * both in their slots and ends with one rebuild of the previews. From then on savedID_ decides
 * what happens to a running touch-up: without it, leave() and the destructor stop the drawing;
 * with it, the drawing goes on, and shared_ carries what is needed to merge its pictures once the
 * model is gone.
 */
#include "Kettlemoor/UI/Creator/CreatorModel.hpp"

#include <algorithm>

#include "Kettlemoor/AIDraw/AutoRefine.hpp"
#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Creator/CreatorModelShared.hpp"
#include "Platform/Uuid.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

namespace {

std::string joinedCries(const std::vector<std::string>& cries) {
    std::string text;
    for (const auto& cry : cries) {
        if (!text.empty()) text += ", ";
        text += cry;
    }
    return text;
}

// Splits at commas and drops empty pieces: "ab,,c" gives "ab" and "c", and an empty text gives an
// empty list. The end of the text counts as a last comma, so the piece after the final comma is
// kept, and start then passes text.size() and ends the loop.
std::vector<std::string> splitCries(const std::string& text) {
    std::vector<std::string> cries;
    std::size_t start = 0;
    while (start <= text.size()) {
        const auto comma = std::min(text.find(',', start), text.size());
        if (comma > start) cries.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return cries;
}

// Strips spaces and tabs at both ends only: for "  Rex " first is 2 and the last kept index 4, so
// 3 characters remain. A name of nothing but blanks becomes empty; without the early return the
// length would be computed from npos.
std::string trimmedName(const std::string& name) {
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

}  // namespace

CreatorModel::Services CreatorModel::Services::live() {
    Services services;
    services.queue = &platform::MainQueue::shared();
    services.cutOff = [](std::function<void()> work) { platform::WorkerPool::shared().run(std::move(work)); };
    // A drawing blocks its thread for minutes, so it never takes a thread of the shared pool.
    // The pool is never destroyed: a drawing still running at exit must not hold the exit up.
    static auto* drawing = new platform::WorkerPool(2);
    services.drawOff = [](std::function<void()> work) { drawing->run(std::move(work)); };
    services.cutout = [](const Picture& picture) { return CustomSprite::checkedCutout(picture, true, false); };
    services.drawer = [] { return AutoDrawer::codex(ChatGPTCharacterClient::standard()); };
    // Both switches are read at each call rather than once here, so a change made while the page
    // is open counts for the next touch-up.
    services.autoRefine = [] { return AppSettings::shared().aiAutoRefine.get(); };
    services.routeReady = [] { return AutoRefine::shared().route.get() == AutoRefine::Route::chatgpt; };
    return services;
}

CreatorModel::CreatorModel(const std::optional<CustomCharacter>& editing, CustomCharacterStore& store,
                           const std::optional<PhotoLook>& look, Services services)
    : services_(std::move(services)), store_(store), shared_(std::make_shared<Shared>()) {
    shared_->store = &store_;
    created_ = services_.queue->clock().now();
    if (editing) {
        editingID_ = editing->id;
        created_ = editing->created;
        name_ = editing->name;
        voice_ = editing->voice.value_or(tessel::PersonaStyle::auto_);
        cries_ = joinedCries(editing->cries);
        lightRim_ = editing->lightRim;
        flipped_ = editing->flipped;
        chibi_ = editing->chibi;
    }
    // A look passed in wins, then the saved look, but only for a character without finished art;
    // one with art starts from the same default as a new character.
    if (look) {
        look_ = *look;
    } else if (editing && !editing->art) {
        look_ = editing->look;
    } else {
        look_ = {PhotoLook::Style::real, PhotoLook::Size::medium, PhotoLook::Outline::thin};
    }

    const Pictures pictures = editing ? CustomCharacterStore::inputs(store_.root() / editing->id) : qaInputs;
    const std::set<CustomSlot> drawnByAI = editing ? store_.aiSlots(editing->id) : std::set<CustomSlot>{};
    // Keeping the two kinds apart matters later: picturesChanged() throws all AI cuts away, and
    // startAuto() takes each slot without a photo cut as empty. place() reads chibi_ and look_, so
    // both must be set by now.
    for (const auto& [slot, picture] : pictures) {
        (drawnByAI.contains(slot) ? aiCuts_ : photoCuts_)[slot] = picture;
        place(picture, slot);
    }
    if (editing) art_ = editing->art;

    if (qaAI) {
        aiCuts_.clear();
        for (const auto& [slot, cut] : qaAI->cuts) {
            if (!photoCuts_.contains(slot)) aiCuts_[slot] = cut;
        }
        // Drawing outranks a failure, and a failure outranks done; with none of them auto_ stays
        // empty.
        if (qaAI->drawing) {
            auto_ = AutoStatus::drawing();
        } else if (qaAI->failure) {
            auto_ = AutoStatus::failed(*qaAI->failure);
        } else if (!qaAI->cuts.empty()) {
            auto_ = AutoStatus::done();
        }
        // Clearing aiCuts_ above left its old pictures in inputs_ and bases_; refreshing every
        // slot removes them or puts the new cuts in.
        for (const auto slot : tessel::EnumCases<CustomSlot>::values) showCurrent(slot);
    }
    rebuild();
}

CreatorModel::~CreatorModel() {
    // Work already handed off holds its own reference to shared_, so it can see here that the
    // model is gone and not touch it. The generation and saved id let a late drawing tell whether
    // it still fits the saved character.
    shared_->alive = false;
    shared_->generation = generation_;
    shared_->savedID = savedID_;
    // An edited character that was not saved again has no savedID_ either, so its touch-up stops
    // and the stored pictures stay as they were.
    if (!savedID_) cancelDraw();
}

void CreatorModel::announce() { changed.emit(); }

// The previews do not depend on name, voice, cries or message, so these setters announce without a
// rebuild.
void CreatorModel::setName(std::string name) {
    name_ = std::move(name);
    announce();
}

void CreatorModel::setVoice(tessel::PersonaStyle voice) {
    voice_ = voice;
    announce();
}

void CreatorModel::setMessage(std::optional<std::string> message) {
    message_ = std::move(message);
    announce();
}

void CreatorModel::setCries(std::string cries) {
    cries_ = std::move(cries);
    announce();
}

CustomCharacter CreatorModel::save(CustomCharacterStore& store) {
    // A second save of a new character reuses the id of the first, so it does not create another
    // character.
    const std::string id = editingID_ ? *editingID_ : savedID_ ? *savedID_ : platform::newUUID();
    std::set<CustomSlot> drawnByAI;
    // With finished art only the photo cuts are handed to the store, so no slot is reported as
    // drawn by AI.
    if (!art_) {
        for (const auto& [slot, cut] : aiCuts_) drawnByAI.insert(slot);
    }
    PhotoLook savedLook = look_;
    // Only the saved copy of the look changes; look_ keeps the user's choice in case a larger
    // picture is added later.
    if (allPixelArt()) savedLook.style = PhotoLook::Style::pixel;
    auto saved = store.save(id, trimmedName(name_), lightRim_, flipped_, chibi_, savedLook, art_ ? photoCuts_ : inputs_,
                            drawnByAI, art_, created_, voice_, splitCries(cries_));
    // Set only after the store has returned, so a save that throws leaves the character counted as
    // unsaved.
    savedID_ = saved.id;
    return saved;
}

void CreatorModel::leave() {
    if (savedID_) return;
    // A touch-up still waiting for its delay has no task to cancel; the new generation number
    // keeps it from starting.
    ++generation_;
    cancelDraw();
}

}  // namespace kettlemoor
