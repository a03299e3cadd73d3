/*
 * Draws the pet's room from its state, the latest reaction and the walker's place on the floor.
 * scene() first settles the frames, their interval and every placement as plain values, and body()
 * then stacks the layers from back to front. The steps of the walker and the frames of the player
 * both come out through `changed`, on which the host rebuilds and calls body() again with fresh
 * input. The walker starts when the view appears, and stop() halts both it and the player.
 */
#include "Kettlemoor/UI/PetHome/PetRoomView.hpp"

#include <algorithm>

#include "Kettlemoor/Pet/PetRoomArt.hpp"
#include "TesselCore/Dog/DogRenderer.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

namespace {

using tessel::DogPose;
using tessel::ExtraMotion;
using tessel::L;
using Reaction = PetModel::Reaction;

// Both limits are compared with a strict less-than: food at exactly 25 is not yet hungry and
// energy at exactly 20 is not yet sleepy.
constexpr double kHungry = 25;
constexpr double kSleepy = 20;

bool working(const PetState& state) { return state.focus && state.focus->mode == PetFocus::Mode::work; }
bool resting(const PetState& state) { return state.focus && state.focus->mode == PetFocus::Mode::rest; }

bool has(const DogSpriteCache& cache, ExtraMotion extra) { return cache.takeCount(extra) > 0; }

SpriteFrames poseFrames(const DogSpriteCache& cache, DogPose pose) { return cache.frames(pose, std::nullopt, 0); }

// The first matching case wins, so the order is the priority: eating, working, lying down, hungry,
// walking. With energy 15 and food 10 the pet lies down instead of looking hungry. The eat and
// hungry motions need a take in the cache; without one the choice falls through to the next case.
SpriteFrames roomFrames(const DogSpriteCache& cache, const PetState& state, const std::optional<Reaction>& reaction,
                        bool paused) {
    if (reaction == Reaction::eat && has(cache, ExtraMotion::eat))
        return cache.frames(DogPose::walk, ExtraMotion::eat, 0);
    if (working(state)) return poseFrames(cache, DogPose::slowWalk);
    if (resting(state) || state.energy < kSleepy) return poseFrames(cache, DogPose::lying);
    if (state.food < kHungry && has(cache, ExtraMotion::hungry))
        return cache.frames(DogPose::walk, ExtraMotion::hungry, 0);
    SpriteFrames walk = poseFrames(cache, DogPose::walk);
    // A standing walker shows only the first walk frame, so the legs do not move on the spot. The
    // size check also keeps resize from adding a null frame to an empty list.
    if (paused && walk.size() > 1) walk.resize(1);
    return walk;
}

// Unlike the frames, the interval does not look at a work session.
double roomInterval(const DogSpriteCache& cache, const PetState& state, const std::optional<Reaction>& reaction) {
    if (reaction == Reaction::eat) return 0.22;
    if (state.energy < kSleepy || resting(state)) return tessel::FrameTiming::pose(DogPose::lying, 0);
    if (state.food < kHungry && has(cache, ExtraMotion::hungry)) return 0.38;
    return tessel::FrameTiming::pose(DogPose::walk, 0.2);
}

// Follows the order of roomFrames but leaves out the reaction, and it needs no hungry take: a pet
// with food 10 is described as hungry even where the picture falls back to plain walking.
std::string description(const PetState& state) {
    if (state.isAway()) return L("펫 키우기 방. 캐릭터가 편지를 남기고 산책 나갔어요");
    std::string doing;
    if (working(state))
        doing = L("책상에서 집중하는 중");
    else if (resting(state) || state.energy < kSleepy)
        doing = L("자는 중");
    else if (state.food < kHungry)
        doing = L("배고파하는 중");
    else
        doing = L("돌아다니는 중");
    return L("펫 키우기 방. 캐릭터가 %@", doing);
}

// Nearest sampling keeps the edges of the art pixels hard when the picture is scaled up. The
// offset counts from the room's top-left corner because body() aligns its layers there.
viewkit::View pixelArt(const tessel::RGBAImage& art, const PetRoomView::Placed& at) {
    using namespace viewkit;
    return View(Image(art.width, art.height, art.bytes).interpolation(viewkit::Interpolation::none).resizable())
        .frame(at.width, at.height)
        .offset(at.x, at.y);
}

viewkit::View letter() {
    using namespace viewkit;
    const Color ink = Color::rgb(0.35, 0.24, 0.21);
    const std::string lines = L("배가 너무 고파서 산책 나갔어요.") + "\n" + L("밥을 주면 돌아올게요.");
    return VStack(6, {Symbol("envelope.open.fill")
                          .font(Font::system(22))
                          .foregroundColor(Color::rgb(0.85, 0.45, 0.40)),
                      Text(lines)
                          .font(Font::system(12, FontWeight::medium))
                          .foregroundColor(ink)
                          .multilineTextAlignment(TextAlignment::center)})
        .padding(12)
        .background(ZStack({RoundedRectangle(8).fill(Color::rgb(1, 0.97, 0.92)),
                            RoundedRectangle(8).strokeBorder(ink.opacity(0.5), 1)}))
        .frame(PetRoomView::width, PetRoomView::height);
}

// The player has no timer without frames.
void halt(FramesPlayer& player) { player.play({}, 0, false); }

}  // namespace

// The two subscriptions are declared last in the class, so they are destroyed before the walker,
// the player and the signal their callbacks use.
PetRoomView::PetRoomView(platform::MainQueue& queue, PetWalker::Dice dice)
    : walker_(queue, std::move(dice)), player_(queue) {
    walked_ = walker_.changed.connect([this] { changed(); });
    played_ = player_.changed.connect([this] { changed(); });
}

PetRoomView::~PetRoomView() { stop(); }

void PetRoomView::stop() {
    walker_.stop();
    halt(player_);
}

// An away pet, or one without frames, returns early with the remaining fields at their defaults.
// Otherwise x maps the walker's position onto the free width: a character 72 points wide leaves
// 300, so position 0.512 gives 153.6 points, or 51.2 art pixels, which rounds to 51 and places it
// at 153. A character wider than the room stays at the left edge unless it is working.
PetRoomView::Scene PetRoomView::scene(const DogSpriteCache& cache, const PetState& state,
                                      const std::optional<Reaction>& reaction) {
    Scene scene;
    scene.accessibilityText = description(state);
    scene.away = state.isAway();
    if (scene.away) return scene;

    const PointSize size = cache.imageSize();
    const bool work = working(state);
    // These poses keep the direction they were drawn in, even if the walker last turned left. A
    // focus session counts in both its work and its rest mode.
    const bool still = reaction == Reaction::eat || state.energy < kSleepy || state.focus.has_value();
    // shown() has to run before anchor() below, which looks among the mirrored copies to tell
    // which way a frame faces.
    scene.frames = walker_.shown(roomFrames(cache, state, reaction, walker_.paused()), walker_.facingLeft() && !still);
    scene.every = roomInterval(cache, state, reaction);
    if (scene.frames.empty()) return scene;

    // Away from the desk the character moves in whole art pixels.
    const double x = work ? (width - size.width) * 0.5
                          : pixels::roundHalfAway(std::max(width - size.width, 0.0) * walker_.position() / artScale) *
                                artScale;
    // The sprite's bottom edge rests on the floor line: a height of 60 points gives y = 117, and
    // 117 + 60 = 177.
    const double y = floorLine - size.height;
    scene.character = {x, y, size.width, size.height};

    const PetStage stage = petStage(state.level);
    // The head point comes from the first frame alone, so the hat keeps one place while the other
    // frames of the cycle play.
    if (const auto art = PetRoomArt::accessory(stage))
        if (const auto head = walker_.anchor(scene.frames)) {
            const double w = art->width * artScale;
            const double h = art->height * artScale;
            // Centred on the head and sunk two art pixels into it.
            scene.accessory = stage;
            // The head point is a fraction of the frame, so it is scaled by the character's size
            // before use. For art 10 pixels high the top edge lies (10 - 2) * 3 = 24 points above
            // the head point, and the last 6 points overlap the head.
            scene.accessoryAt = {x + size.width * head->x - w / 2, y + size.height * head->y - (art->height - 2) * artScale,
                                 w, h};
        }

    // The desk is centred like the working character, but it stands on the room's bottom edge,
    // three points below the floor line.
    if (work) {
        const auto& desk = PetRoomArt::desk();
        const double w = desk.width * artScale;
        const double h = desk.height * artScale;
        scene.desk = true;
        scene.deskAt = {(width - w) / 2, height - h, w, h};
    }

    // Eating has frames of its own and gets no mark. The 20-point symbol is centred over the
    // character with a gap of 2 points; for a tall character with y = 10 the top is held at 0
    // instead of -12.
    if (reaction == Reaction::love || reaction == Reaction::wash) {
        scene.mark = reaction;
        scene.markAt = {x + size.width / 2 - 10, std::max(y - 22, 0.0), 20, 20};
    }
    return scene;
}

viewkit::View PetRoomView::body(const DogSpriteCache& cache, const PetState& state,
                                const std::optional<Reaction>& reaction) {
    using namespace viewkit;
    const Scene scene = this->scene(cache, state, reaction);
    const auto room = PetRoomArt::room(state.wallpaper, state.floor,
                                       std::vector<std::optional<std::string>>(state.slots.begin(), state.slots.end()));

    // The order in this list is the drawing order: the room lies at the back, then come the
    // character, its hat, the desk in front of both and the mark on top.
    std::vector<View> layers{pixelArt(*room, {0, 0, width, height})};
    if (scene.away) {
        // A player still running from an earlier rebuild would go on signalling `changed` for a
        // character that is no longer drawn.
        halt(player_);
        layers.push_back(letter());
    } else if (scene.frames.empty()) {
        halt(player_);
    } else {
        const Placed& at = scene.character;
        layers.push_back(player_.view(scene.frames, cache.imageSize(), scene.every, cache.smooth()).offset(at.x, at.y));
        // Looking the art up again without a check relies on scene() setting the accessory only
        // for a stage that has art.
        if (scene.accessory)
            layers.push_back(pixelArt(PetRoomArt::image(*PetRoomArt::accessory(*scene.accessory)), scene.accessoryAt)
                                 .accessibilityLabel(title(*scene.accessory) + L(" 장식")));
        if (scene.desk) layers.push_back(pixelArt(PetRoomArt::image(PetRoomArt::desk()), scene.deskAt));
        if (scene.mark) {
            const bool love = scene.mark == Reaction::love;
            layers.push_back(Symbol(love ? "heart.fill" : "sparkles")
                                 .font(Font::system(20, FontWeight::bold))
                                 .foregroundColor(love ? Color::pink : Color::cyan)
                                 .offset(scene.markAt.x, scene.markAt.y));
        }
    }

    // The callback captures this object, so the room must outlive the view. Appearing again while
    // the walker runs does not restart it, as start() then returns at once.
    return ZStack(Alignment::topLeading, std::move(layers))
        .frame(width, height, Alignment::topLeading)
        .clipShape(RoundedRectangle(10))
        .overlay(RoundedRectangle(10).strokeBorder(Color::primary.opacity(0.12), 1))
        .accessibilityElement()
        .accessibilityLabel(scene.accessibilityText)
        .onAppear([this] { walker_.start(); });
}

}  // namespace kettlemoor
