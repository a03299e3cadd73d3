/*
 * Draws the character creator in its idle, drawing, done and failed states, then three dashboard
 * pages with a saved photo character in use. The same photo cutout serves as the creator's input,
 * as the finished AI pictures and as the saved character. The creator's states are injected
 * through static members of its model, so each is set before its pages are drawn. The character
 * store is pointed at a temporary folder first, and a guard points it back at the end.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Custom/CustomCharacterStore.hpp"
#include "Kettlemoor/Sprite/Making/CustomSprite.hpp"
#include "Kettlemoor/UI/Creator/CreatorModel.hpp"
#include "Kettlemoor/UI/Shots/DashboardRenderRun.hpp"
#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Shots/SamplePhoto.hpp"
#include "Platform/Uuid.hpp"

namespace kettlemoor {
namespace {

// The sample photo cut out of its background; throws the file-read error naming the photo when
// it cannot be read or holds no subject.
tessel::RGBAImage sampleCutout() {
    const auto photo = samplePhoto();
    const auto picture = CustomSprite::load(photo, 2048);
    // An unreadable photo and one without a subject both end as an empty cut, so the single check
    // below covers both.
    auto cut = picture ? CustomSprite::checkedCutout(*picture, true, false) : std::nullopt;
    if (!cut) throw std::system_error(FileError::fileReadNoSuchFile, photo.string());
    // Moves the image out of the optional instead of copying its pixels.
    return std::move(cut->image);
}

struct SampleAI {
    std::string_view name;
    CreatorModel::QAState state;
};

}  // namespace

void DashboardSnapshot::renderCustom(SystemMonitor& monitor, AppSettings& settings, const std::filesystem::path& to) {
    DashboardRenderRun::program(settings).renderCustom(monitor, to);
}

void DashboardRenderRun::renderCustom(SystemMonitor& monitor, const std::filesystem::path& to) {
    auto& store = customs();
    auto& settings = shared_.settings;
    // The user's own characters stay out of sight and untouched: the store looks at an empty
    // folder of its own until the render is over.
    struct Restore {
        // The initialiser reads the store's present root into the guard, so the guard must be made
        // before setRoot below.
        CustomCharacterStore& store;
        std::filesystem::path root;
        std::filesystem::path temporary;
        ~Restore() {
            // The store leaves the temporary folder before that folder is deleted, so it never
            // points at a missing one.
            store.setRoot(root);
            CreatorModel::qaInputs = {};
            CreatorModel::qaAI = std::nullopt;
            std::error_code ignored;
            // The error_code form reports a failed removal without throwing; an exception leaving
            // a destructor would end the program.
            std::filesystem::remove_all(temporary, ignored);
        }
    } restore{store, store.root(), std::filesystem::temp_directory_path() / ("kettlemoor-qa-" + platform::newUUID())};
    store.setRoot(restore.temporary);

    // Throws without a usable photo; the guard is already in place by now, so the store still gets
    // its root back.
    auto cut = sampleCutout();
    // Copies the cutout, which is needed again for the "done" sample and for the saved character.
    CreatorModel::qaInputs = {{CustomSlot::normal, cut}};
    settings.character.set(tessel::SpriteCharacter::dog);

    const DashboardPage creator{DashboardPage::Kind::creator, {}};
    const auto drawCreator = [&](std::string_view screen) {
        for (const auto& appearance : appearances) snapshotWholePage(monitor, creator, screen, appearance, to);
    };
    drawCreator("creator");
    const SampleAI samples[] = {
        {"drawing", {true, {}, std::nullopt}},
        {"done", {false, {{CustomSlot::rest, cut}, {CustomSlot::busy, cut}}, std::nullopt}},
        {"failed", {false, {}, "ChatGPT 사용 한도에 도달했어요."}},
    };
    for (const auto& sample : samples) {
        // Set before drawing, for both appearances: the "failed" row gives the screen name
        // "creator-auto-failed".
        CreatorModel::qaAI = sample.state;
        drawCreator("creator-auto-" + std::string(sample.name));
    }
    CreatorModel::qaAI = std::nullopt;

    // Goes into the temporary folder. This is the cutout's last use, so it is moved in.
    const auto saved = store.save(platform::newUUID(), "사진 마를로", false, false, true,
                                  PhotoLook{PhotoLook::Style::real, PhotoLook::Size::medium, PhotoLook::Outline::thin},
                                  {{CustomSlot::normal, std::move(cut)}}, {}, std::nullopt, hooks_.now(),
                                  std::nullopt, {});
    // The id goes in before the switch to custom, so the character is already named when custom
    // takes effect.
    settings.customCharacterID.set(saved.id);
    settings.character.set(tessel::SpriteCharacter::custom);
    for (const auto& appearance : appearances) {
        snapshotPage(monitor, DashboardPage{DashboardPage::Kind::dog, {}}, "dog-custom", appearance, to);
        snapshotPage(monitor, DashboardPage{DashboardPage::Kind::customize, {}}, "customize-custom", appearance, to);
        snapshotPage(monitor, DashboardPage{DashboardPage::Kind::main, {}}, "dashboard-custom", appearance, to);
    }
    // Leaves custom while the saved character still exists; the guard then takes its folder away.
    settings.character.set(tessel::SpriteCharacter::dog);
}

}  // namespace kettlemoor
