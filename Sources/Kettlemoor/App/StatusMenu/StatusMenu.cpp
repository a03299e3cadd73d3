// App/StatusMenu holds the tray item and its menu.
#include "Kettlemoor/App/StatusMenu/StatusMenu.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/Sprite/Looks/DogSpriteCache.hpp"
#include "Kettlemoor/Sprite/Looks/MotionStore.hpp"
#include "Kettlemoor/Updates/SelfUpdate/SelfUpdate.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

// settings, motion and packs are kept by reference and must outlive this object. Several rows
// capture this, so the object must in turn outlive any menu whose rows can still be chosen.
StatusMenu::StatusMenu(AppSettings& settings, MotionStore& motion, const std::vector<AnimatedCharacterPtr>& packs,
                       Services services)
    : settings_(settings), motion_(motion), packs_(packs), services_(std::move(services)) {}

StatusFace StatusFace::frame(SpriteImagePtr image, bool smooth) {
    StatusFace face;
    face.height = iconHeight;
    // A picture 32 wide and 24 high becomes 32 * 18 / 24 = 24 points wide. The lower bound of 1
    // keeps a zero height from dividing. The image must not be null, and it is moved into the face
    // only after its size has been read.
    face.width = image->width() * iconHeight / std::max(image->height(), 1.0);
    face.smooth = smooth;
    face.image = std::move(image);
    return face;
}

std::shared_ptr<const DogSpriteCache> StatusMenu::sprites() const {
    SpriteLook look(settings_);
    // The look is read from the settings on each call, and only a different one builds a new
    // cache. Whoever still holds the old cache keeps it alive through the shared pointer.
    if (!sprites_ || look != look_) {
        sprites_ = std::make_shared<const DogSpriteCache>(look, 1);
        look_ = std::move(look);
    }
    return sprites_;
}

StatusFace StatusMenu::face() const {
    StatusFace face;
    const auto cache = sprites();
    const auto frames = cache->frames(tessel::DogPose::slowWalk, std::nullopt, 0);
    // Both an empty list and a null first frame are ruled out here, because StatusFace::frame()
    // reads the size from the image.
    if (!frames.empty() && frames.front()) face = StatusFace::frame(frames.front(), cache->smooth());
    if (!face.image) face.title = std::string(fallbackTitle);
    face.tooltip = L(tooltip);
    return face;
}

std::vector<StatusMenuItem> StatusMenu::characterItems() const {
    std::vector<StatusMenuItem> rows;
    const auto& chosen = settings_.originalID.get();
    const bool chosenIsOriginal = settings_.character.get() == tessel::SpriteCharacter::original;
    for (const auto& pack : packs_) {
        const std::string id = pack->id();
        // The tick needs both settings, so an originalID left over while another kind of character
        // is shown ticks nothing. The action copies id, since it runs long after this loop has
        // ended.
        rows.push_back(StatusMenuItem::action(pack->displayName(), chosen && *chosen == id && chosenIsOriginal, [this, id] {
            // A pack is an original: picked here it becomes the character, whatever was shown before.
            settings_.character.set(tessel::SpriteCharacter::original);
            settings_.originalID.set(id);
            // Picking a character also calls the buddy back from its rest: this is the same flag
            // that the rest row in items() toggles.
            motion_.cursorBuddy.set(true);
        }));
    }
    return rows;
}

StatusMenuItem StatusMenu::sizeMenu() const {
    std::vector<StatusMenuItem> rows;
    for (const BuddySize size : tessel::allCases<BuddySize>()) {
        rows.push_back(StatusMenuItem::action(label(size), motion_.buddySize.get() == size,
                                              [this, size] { motion_.buddySize.set(size); }));
    }
    return StatusMenuItem::submenu(L("크기"), std::move(rows));
}

std::string StatusMenu::versionRow() const {
    const std::string version = services_.version.value_or("");
    // Without a newVersions service the row reads as bySelf. The switch has no default, so a
    // compiler can warn when a new enumerator is not handled.
    switch (services_.newVersions ? services_.newVersions() : NewVersions::bySelf) {
        case NewVersions::bySelf: return L("버전 %@ · 새 버전은 저절로 받아요", version);
        case NewVersions::switchedOff: return L("버전 %@ · 자동 업데이트가 꺼져 있어요", version);
        case NewVersions::byPackageManager:
            // The dereference relies on whyNotBySelf() having a text for this kind of install; the
            // same goes for the fixed kind below.
            return L("버전 %@ · %@", version, *NubbinUpdate::whyNotBySelf(NubbinUpdate::InstallKind::packaged));
        case NewVersions::never:
            return L("버전 %@ · %@", version, *NubbinUpdate::whyNotBySelf(NubbinUpdate::InstallKind::fixed));
    }
    return version;
}

std::vector<StatusMenuItem> StatusMenu::items() const {
    std::vector<StatusMenuItem> rows;
    rows.push_back(StatusMenuItem::label(L("커서 친구 고르기")));
    for (auto& row : characterItems()) rows.push_back(std::move(row));
    rows.push_back(StatusMenuItem::separator());

    rows.push_back(sizeMenu());
    // The tick is read when the row is built, but the action reads the setting again when chosen,
    // so it flips the current value even if the menu is out of date.
    rows.push_back(StatusMenuItem::action(L("효과음"), settings_.friendSounds.get(),
                                          [this] { settings_.friendSounds.set(!settings_.friendSounds.get()); }));
    // The title names what a click will do, not the present state, so the row carries no tick.
    rows.push_back(StatusMenuItem::action(motion_.cursorBuddy.get() ? L("잠깐 쉬게 하기") : L("다시 부르기"), false,
                                          [this] { motion_.cursorBuddy.set(!motion_.cursorBuddy.get()); }));
    rows.push_back(StatusMenuItem::separator());

    rows.push_back(rugMenu());
    rows.push_back(StatusMenuItem::separator());

    // The same door to the dashboard as every character's menu, under the same name.
    rows.push_back(StatusMenuItem::action(L("설정 열기"), false, [services = services_] {
        if (services.openSettings) services.openSettings();
    }));

    const bool atLogin = services_.loginItemEnabled && services_.loginItemEnabled();
    // Unlike the toggles above, this one keeps the state seen at building time and asks for its
    // opposite: a row shown ticked switches the login item off, whatever has changed since.
    rows.push_back(StatusMenuItem::action(L("로그인할 때 열기"), atLogin, [services = services_, atLogin] {
        try {
            if (services.setLoginItem) services.setLoginItem(!atLogin);
        } catch (const std::exception& error) {
            // The rebuild below shows whatever state the login item really has.
            if (services.tell) services.tell(L("설정하지 못했어요: %@", std::string(error.what())));
        }
        // Runs after success and after a reported failure alike. The login state comes from a
        // service and not from the settings stores, so the row asks for the rebuild itself.
        if (services.rebuild) services.rebuild();
    }));
    rows.push_back(StatusMenuItem::separator());

    rows.push_back(StatusMenuItem::label(L("꾸욱 누르면 폴짝 · 연타하면 어질어질")));
    rows.push_back(StatusMenuItem::label(L("잡고 흔들면 대롱대롱 · 휙 던지기")));
    rows.push_back(StatusMenuItem::label(versionRow()));
    rows.push_back(StatusMenuItem::separator());

    rows.push_back(StatusMenuItem::quit(L("종료"), services_.quit));
    return rows;
}

}  // namespace kettlemoor
