#include "Kettlemoor/App/Play/StarGame.hpp"

#include "Kettlemoor/App/Kit/FriendMenu.hpp"
#include "TesselCore/Localization.hpp"

namespace kettlemoor {

StarGame::StarGame(PlayMode& playMode) : playMode_(playMode) {}

StarGame& StarGame::shared() {
    static StarGame game(PlayMode::shared());
    return game;
}

void StarGame::start(bool, const PlayMode::Source& from, std::optional<std::uint64_t>, std::optional<std::string>) {
    if (isOn()) return;
    if (!playMode_.isPlaying()) playMode_.start(from);
    // The round is played inside play mode, which does not run yet, so the game gives up here.
}

std::vector<QAction*> StarGame::menuItems(const PlayMode::Source& source) {
    using FriendMenu::item;
    std::vector<QAction*> items;
    if (playMode_.isPlaying()) {
        items.push_back(item(tessel::L("놀이 그만하기"), false, [this] { playMode_.end(true); }));
    } else {
        items.push_back(item(tessel::L("놀이 모드 시작"), false, [this, source] { playMode_.start(source); }));
    }
    items.push_back(item(tessel::L("별 줍기"), false, [this, source] { start(false, source); }));
    items.push_back(item(tessel::L("2인 대결"), false, [this, source] { start(true, source); }));
    return items;
}

}  // namespace kettlemoor
