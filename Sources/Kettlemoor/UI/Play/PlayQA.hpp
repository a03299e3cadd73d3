#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Sprite/Looks/AnimatedCharacter.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class AppSettings;
class MotionStore;
class PlayMode;

// The staged pictures of two-player play: for each character the second player can wear, the
// play card of the desktop settings page in both appearances and a scene of both players
// standing side by side on a platform. Play mode itself is never started. Main thread.
class PlayQA {
public:
    PlayQA() = delete;

    // A value stored under "play.p2Character" and the word its pictures are named by.
    struct Choice {
        std::string value;
        std::string tag;
        friend bool operator==(const Choice&, const Choice&) = default;
    };
    using Snapshot = std::function<void(const viewkit::View&, std::string_view appearance, const std::filesystem::path&)>;

    // What a run draws with and writes into.
    struct Stage {
        std::shared_ptr<platform::SettingsStore> store;
        PlayMode& play;
        std::function<viewkit::View()> settingsPage;
        std::function<viewkit::View()> scene;
        Snapshot snapshot;
    };

    // Player one's character, then the first cat and the first original when there are any.
    static std::vector<Choice> choices(const std::vector<AnimatedCharacterPtr>& cats,
                                       const std::vector<AnimatedCharacterPtr>& originals);

    // Writes, choice by choice, "play-settings-<tag>-light.png", "play-settings-<tag>-dark.png" and
    // "play-scene-<tag>.png" into the folder, over the shared stores. Leaves "play.twoPlayer" on and,
    // when every picture was written, "play.p2Character" empty. The first failed picture ends the
    // run with its error; the pictures before it stay.
    static void render(const std::filesystem::path& folder);
    static void render(const std::filesystem::path& folder, const std::vector<Choice>& choices, const Stage& stage);

    // Both players on a platform, 520 by 260 points, each drawn at twice its size: player one as
    // the user's own character, player two as the stored choice, mirrored (and tinted when it wears
    // player one's character).
    class Scene {
    public:
        // Over the shared settings, motion store and play mode.
        Scene();
        Scene(const AppSettings& settings, const MotionStore& motion, const PlayMode& play);

        viewkit::View body() const;

        // A label over a frame drawn with hard pixels at twice the size, mirrored when flip is set.
        static viewkit::View player(const std::string& label, const SpriteImagePtr& frame, PointSize size, bool flip);

    private:
        const AppSettings& settings_;
        const MotionStore& motion_;
        const PlayMode& play_;
    };
};

}  // namespace kettlemoor
