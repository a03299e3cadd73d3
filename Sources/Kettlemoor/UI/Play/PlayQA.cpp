// UI/Play holds play mode's screenshot run.
#include "Kettlemoor/UI/Play/PlayQA.hpp"

#include <cmath>

#include <QImage>

#include "Kettlemoor/App/Kit/DesktopFriendSprites.hpp"
#include "Kettlemoor/App/Play/PlayMode.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/CatCharacter.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/DesktopSettings/DesktopSettingsView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {
namespace {

// The pixels per point the snapshot draws at, so the frames are resampled only once, here.
constexpr double snapshotScale = 2;

// The first walk frame, or null when the cache has none; player() then draws its label over a
// clear box.
SpriteImagePtr firstWalkFrame(const DogSpriteCache& cache) {
    const auto frames = cache.frames(tessel::DogPose::walk, std::nullopt, 0);
    return frames.empty() ? nullptr : frames.front();
}

}  // namespace

// The tag names the kind of character and leaves out its id, so the picture names stay the same
// whichever cat or original comes first. A first cat with the id "tabby" gives the value
// "cat:tabby" and the tag "cat". With both lists filled there are three choices, and a full run
// writes nine pictures.
std::vector<PlayQA::Choice> PlayQA::choices(const std::vector<AnimatedCharacterPtr>& cats,
                                            const std::vector<AnimatedCharacterPtr>& originals) {
    std::vector<Choice> choices{{"", "same"}};
    if (!cats.empty()) choices.push_back({"cat:" + cats.front()->id(), "cat"});
    if (!originals.empty()) choices.push_back({"original:" + originals.front()->id(), "original"});
    return choices;
}

void PlayQA::render(const std::filesystem::path& folder) {
    DesktopSettingsView page;
    page.playOnly = true;
    const Scene scene;
    // The closures refer to page and scene on this stack frame, and the stage that holds them is a
    // temporary that ends with the call.
    render(folder, choices(CatCatalog::all(), OriginalCatalog::all()),
           {AppDefaults::store(), PlayMode::shared(), [&page] { return page.body().frame(380, std::nullopt).padding(); },
            [&scene] { return scene.body(); }, DashboardSnapshot::snapshot});
}

void PlayQA::render(const std::filesystem::path& folder, const std::vector<Choice>& choices, const Stage& stage) {
    const std::pair<std::string_view, std::string_view> appearances[] = {
        {DashboardSnapshot::aqua, "light"}, {DashboardSnapshot::darkAqua, "dark"}};
    stage.store->set(PlayMode::twoPlayerKey, true);
    for (const auto& choice : choices) {
        stage.store->set(PlayMode::p2CharacterKey, choice.value);
        // This comes after the key is written and before the first picture, so play mode can take
        // up the new choice in time. Below the snapshots, it could leave pictures tagged with a
        // choice that is not worn yet.
        stage.play.redressP2();
        for (const auto& [appearance, label] : appearances) {
            stage.snapshot(stage.settingsPage(), appearance,
                           folder / ("play-settings-" + choice.tag + "-" + std::string(label) + ".png"));
        }
        stage.snapshot(stage.scene(), DashboardSnapshot::aqua, folder / ("play-scene-" + choice.tag + ".png"));
    }
    // A snapshot that throws skips these last two steps, so the choice of the failed picture stays
    // stored.
    stage.store->set(PlayMode::p2CharacterKey, std::string());
    stage.play.redressP2();
}

PlayQA::Scene::Scene() : Scene(AppSettings::shared(), MotionStore::shared(), PlayMode::shared()) {}

// Only references are kept, so all three objects must outlive the scene.
PlayQA::Scene::Scene(const AppSettings& settings, const MotionStore& motion, const PlayMode& play)
    : settings_(settings), motion_(motion), play_(play) {}

viewkit::View PlayQA::Scene::body() const {
    using namespace viewkit;
    const double size = pixelSize(motion_.buddySize.get());
    const DogSpriteCache p1 = DesktopFriendSprites::cache(std::nullopt, size, settings_);
    const P2Look p2 = play_.p2Look(PlayMode::Source::buddy(), size);
    SpriteImagePtr p2Frame = firstWalkFrame(*p2.cache);
    if (p2Frame && p2.tint) p2Frame = PlayMode::tinted(p2Frame, *p2.tint);

    const View sky = Rectangle().fill(
        ShapeStyle::linearGradient({Color::rgb(0.78, 0.88, 0.98), Color::rgb(0.93, 0.96, 1.0)}, UnitPoint::top,
                                   UnitPoint::bottom));
    const View platform = RoundedRectangle(8, Corners::continuous)
                              .fill(Color::rgb(0.97, 0.97, 0.97))
                              .frame(420, 90)
                              .overlay(Rectangle().fill(Color::rgb(0.82, 0.82, 0.82)).frame(std::nullopt, 22),
                                       Alignment::top);
    // The stack below aligns its parts to the bottom, which would put the players at the
    // platform's foot. Moving them up by 90, the platform's height, sets the lower edge of their
    // pictures on its top edge.
    const View players = HStack(40, Alignment::bottom,
                                {
                                    player("1P", firstWalkFrame(p1), p1.imageSize(), false),
                                    player("2P", p2Frame, p2.cache->imageSize(), true),
                                })
                             .offset(0, -90);
    return ZStack(Alignment::bottom, {sky, platform, players}).frame(520, 260);
}

viewkit::View PlayQA::Scene::player(const std::string& label, const SpriteImagePtr& frame, PointSize size, bool flip) {
    using namespace viewkit;
    // These sizes are in points. A frame of 30 by 20 is shown at 60 by 40 and, at two pixels per
    // point, rendered at 120 by 80 pixels.
    const double width = 2 * size.width, height = 2 * size.height;
    // The clear box has the size the picture would have, so a missing frame does not shift the
    // label or the other player.
    View picture = Rectangle().fill(Color::clear).frame(width, height);
    if (frame) {
        const auto pixels = frame->render(static_cast<int>(std::lround(width * snapshotScale)),
                                          static_cast<int>(std::lround(height * snapshotScale)),
                                          kettlemoor::Appearance::light, kettlemoor::Interpolation::none);
        if (pixels.width > 0) {
            // QImage only wraps these bytes, four to a pixel, and does not own them.
            QImage image(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * 4,
                         QImage::Format_RGBA8888_Premultiplied);
            // Both branches yield an image with its own pixels. The view needs that, because it
            // lives on after the rendered buffer ends with this block.
            picture = Image(flip ? image.mirrored(true, false) : image.copy())
                          .interpolation(viewkit::Interpolation::none)
                          .resizable()
                          .frame(width, height);
        }
    }
    return VStack(2, Alignment::center,
                  {
                      Text(tessel::L("🎮 %@", label)).font(Font::system(12, FontWeight::bold)).foregroundColor(Color::black),
                      picture,
                  });
}

}  // namespace kettlemoor
