// UI/Picker holds the character picker: previews, preset thumbnails, pet-sheet dialogs, drawn pets.
#include "Kettlemoor/UI/Picker/CharacterPreviewView.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CharacterColors.hpp"
#include "Kettlemoor/UI/Components/PageScaffold.hpp"
#include "Kettlemoor/UI/Picker/DogPickerView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/RawEnum.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Font.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::DogPose;
using tessel::ExtraMotion;
using tessel::L;

namespace {

using Kept = std::map<std::string, std::weak_ptr<const DogSpriteCache>>;

// The map holds weak pointers, so an entry never keeps a cache alive; the pages that hold the
// shared pointers do.
Kept& keptCaches() {
    static Kept kept;
    return kept;
}

// 4 is written "4.0", 2.5 "2.5".
std::string decimal(double value) {
    return value == std::floor(value) ? fmt::format("{:.1f}", value) : fmt::format("{}", value);
}

constexpr double kBigPixelSize = 4;
constexpr double kSmallPixelSize = 2;
// The large player steps at this fixed pace, while the tiles take theirs from the cache's
// frameDuration().
constexpr double kWalkEvery = 0.16;

}  // namespace

std::string PreviewCache::key(const AnimatedCharacter& character, double pixelSize, RenderStyle style) {
    return character.id() + "@" + decimal(pixelSize) + CharacterColors::look(character) + std::string(rawValue(style));
}

std::shared_ptr<const DogSpriteCache> PreviewCache::cache(const AnimatedCharacter& character, double pixelSize,
                                                          RenderStyle style) {
    Kept& kept = keptCaches();
    // Has to run before the lookup: an expired entry found under the key would make lock() return
    // null.
    std::erase_if(kept, [](const auto& entry) { return entry.second.expired(); });
    const std::string key = PreviewCache::key(character, pixelSize, style);
    if (const auto found = kept.find(key); found != kept.end()) return found->second.lock();
    const std::string prefix = character.id() + "@";
    const std::string suffix = CharacterColors::look(character) + std::string(rawValue(style));
    // Only the pixel size stands between prefix and suffix, so this finds the same character, look
    // and style at another size. The 4.0 and 2.0 caches of one page therefore stay side by side.
    const bool sameLook = std::any_of(kept.begin(), kept.end(), [&](const auto& entry) {
        const std::string& other = entry.first;
        return other.starts_with(prefix) && other.ends_with(suffix);
    });
    // Clearing drops the weak entries, not the caches. A page still holding an older cache goes on
    // playing it, but a later request for that key builds a new one.
    if (!sameLook) kept.clear();
    // The preview shows the character as it is, without an outfit.
    auto made = std::make_shared<const DogSpriteCache>(character, pixelSize, style,
                                                       std::make_optional(std::optional<Outfit>()));
    // The map takes just a weak reference, so the caller must hold the returned pointer or the
    // cache is gone at once.
    kept.emplace(key, made);
    return made;
}

// The "@" closes the id, so forgetting "cat" leaves the entries of "cat2" in place. Pages that
// hold a dropped cache keep it until their next body().
void PreviewCache::forget(const std::string& id) {
    std::erase_if(keptCaches(), [prefix = id + "@"](const auto& entry) { return entry.first.starts_with(prefix); });
}

std::vector<std::string> PreviewCache::kept() {
    std::vector<std::string> keys;
    for (const auto& [key, cache] : keptCaches()) {
        // Expired entries linger until the next cache() call sweeps them, so they are passed over
        // here.
        if (!cache.expired()) keys.push_back(key);
    }
    return keys;
}

// The subscribed lambda captures this, which is one reason the view must not be copied.
// subscriptions_ is the last member and so is destroyed first, before the players and the signal
// it ties together.
CharacterPreviewView::CharacterPreviewView(AppSettings& settings, AnimatedCharacterPtr character,
                                           std::function<void()> onBack, GridColumns columns,
                                           platform::MainQueue& queue)
    : settings_(settings),
      character_(std::move(character)),
      onBack_(std::move(onBack)),
      columns_(columns),
      big_(std::make_unique<FramesPlayer>(queue)) {
    const auto announce = [this] { changed.emit(); };
    subscriptions_.push_back(big_->changed.connect(announce));
    // There is a player for each pose and each extra motion, even one the character has no frames
    // for, so that slot numbers do not depend on the character.
    const std::size_t tiles = tessel::allCases<DogPose>().size() + tessel::allCases<ExtraMotion>().size();
    for (std::size_t i = 0; i < tiles; ++i) {
        tiles_.push_back(std::make_unique<FramesPlayer>(queue));
        subscriptions_.push_back(tiles_.back()->changed.connect(announce));
    }
    subscriptions_.push_back(settings_.willChange.connect(announce));
}

// Each value lies inside the range that when() prints for the same pose, such as 0.37 for "CPU
// 30~45%". A change to one needs the matching change to the other.
double CharacterPreviewView::cpu(DogPose pose) {
    switch (pose) {
        case DogPose::lying: return 0;
        case DogPose::slowWalk: return 0.1;
        case DogPose::walk: return 0.2;
        case DogPose::fastWalk: return 0.37;
        case DogPose::run: return 0.55;
        case DogPose::sprint: return 0.75;
        case DogPose::exhausted: return 0.92;
    }
    // Reached only by a value outside the enumerators. Without a default case the compiler can
    // warn about a pose that has no line here.
    return 0;
}

std::string CharacterPreviewView::when(DogPose pose) {
    switch (pose) {
        case DogPose::lying: return L("CPU 5% 미만");
        case DogPose::slowWalk: return "CPU 5~15%";
        case DogPose::walk: return "CPU 15~30%";
        case DogPose::fastWalk: return "CPU 30~45%";
        case DogPose::run: return "CPU 45~65%";
        case DogPose::sprint: return "CPU 65~85%";
        case DogPose::exhausted: return L("CPU 85% 이상");
    }
    return {};
}

std::string CharacterPreviewView::when(ExtraMotion motion) {
    switch (motion) {
        case ExtraMotion::hungry: return L("배터리 20% 이하");
        case ExtraMotion::eat: return L("충전 중");
        case ExtraMotion::special: return L("아주 바쁠 때");
    }
    return {};
}

// Uses the character's own title with "!" added when it has one, and the general label otherwise.
std::string CharacterPreviewView::specialLabel() const {
    if (const auto title = character_->specialTitle()) return *title + "!";
    return tessel::label(ExtraMotion::special);
}

// Both caches go into mutable members because the views built here keep playing their frames after
// the call returns. After a change of style the first request clears the old entries, and the
// second finds the new large cache as the same look and leaves it in place.
View CharacterPreviewView::body() const {
    const RenderStyle style = settings_.renderStyle.get();
    bigCache_ = PreviewCache::cache(*character_, kBigPixelSize, style);
    smallCache_ = PreviewCache::cache(*character_, kSmallPixelSize, style);
    const auto& big = bigCache_;
    const auto& small = smallCache_;

    std::vector<View> tiles;
    // Counts through tiles_ in the order the constructor filled it, poses first and then extras.
    std::size_t slot = 0;
    for (const DogPose pose : tessel::allCases<DogPose>()) {
        tiles.push_back(tile(*tiles_[slot++], *small, small->frames(pose, std::nullopt, 0),
                             small->frameDuration(pose, cpu(pose), std::nullopt), tessel::label(pose), when(pose)));
    }
    for (const ExtraMotion motion : tessel::allCases<ExtraMotion>()) {
        // The player is taken before the test below so that a skipped motion still uses up its
        // slot. With seven poses in slots 0 to 6, a second extra without takes leaves the third on
        // slot 9, and no player changes its motion between rebuilds.
        FramesPlayer& player = *tiles_[slot++];
        if (small->takeCount(motion) == 0) continue;
        // Extra motions are asked for with the walk pose and a load of 0, as the motion argument
        // is what selects them.
        tiles.push_back(tile(player, *small, small->frames(DogPose::walk, motion, 0),
                             small->frameDuration(DogPose::walk, 0, motion),
                             motion == ExtraMotion::special ? specialLabel() : tessel::label(motion), when(motion)));
    }

    const auto blurb = character_->previewBlurb();
    const View content = VStack(
        8, Alignment::leading,
        {
            big_->view(big->frames(DogPose::walk, std::nullopt, 0), big->imageSize(), kWalkEvery, big->smooth())
                .frame(FrameLimits().maxWidth(infinity))
                .padding(8)
                .background(RoundedRectangle(12).fill(Color::primary.opacity(0.06))),
            viewkit::when(blurb.has_value(), [&] {
                return View(Text(blurb.value_or(""))
                                .font(Font::system(12))
                                .fixedSize(false, true)
                                .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading)));
            }),
            Text(L("상황마다 다른 모션으로 움직여요")).font(Font::system(11)).foregroundColor(Color::secondary),
            FlexibleGrid(columns_, 8, std::move(tiles)),
        });
    return PageScaffold(character_->displayName(), onBack_, footer(), std::nullopt, content);
}

// The unlimited width lets a tile fill its grid column, and the one-line limits stop a long label
// from making it taller than its neighbours.
View CharacterPreviewView::tile(FramesPlayer& player, const DogSpriteCache& small, const SpriteFrames& frames,
                                double every, const std::string& label, const std::string& situation) const {
    return VStack(3, Alignment::center,
                  {
                      player.view(frames, small.imageSize(), every, small.smooth()),
                      Text(label).font(Font::system(11, FontWeight::medium)).lineLimit(1),
                      Text(situation).font(Font::system(9)).foregroundColor(Color::secondary).lineLimit(1),
                  })
        .padding(Edges::vertical, 6)
        .frame(FrameLimits().maxWidth(infinity))
        .background(RoundedRectangle(10).fill(Color::primary.opacity(0.05)));
}

// originalID may hold an id while another kind of character is shown, so the kind is tested as
// well. The id is tested before it is dereferenced, and both ids go through baseID() so that a
// variant counts as the same character.
bool CharacterPreviewView::inUse() const {
    const auto& chosen = settings_.originalID.get();
    return settings_.shownCharacter() == tessel::SpriteCharacter::original && chosen &&
           DogPickerView::baseID(*chosen) == DogPickerView::baseID(character_->id());
}

// While the character is in use a plain text takes the button's place, so apply() cannot be
// started from here again.
View CharacterPreviewView::footer() const {
    if (inUse()) {
        return Text(L("사용 중"))
            .font(Font::system(13, FontWeight::semibold))
            .foregroundColor(Color::secondary)
            .frame(FrameLimits().maxWidth(infinity))
            .padding(Edges::vertical, 4)
            .padding(Edges::horizontal, 12);
    }
    return Button(Text(L("이 캐릭터 쓰기")).frame(FrameLimits().maxWidth(infinity)), [this] { apply(); },
                  ButtonStyles::borderedProminent)
        .controlSize(ControlSize::large)
        .padding(Edges::horizontal, 12);
}

void CharacterPreviewView::apply() const {
    // The id first, so that observers of the character kind already find the new original.
    settings_.originalID.set(character_->id());
    settings_.character.set(tessel::SpriteCharacter::original);
    // Comes last, when both settings already hold the new choice.
    DogPickerView::done();
}

}  // namespace kettlemoor
