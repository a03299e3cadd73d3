#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Kettlemoor/App/RugCloth/RugFaces.hpp"
#include "Kettlemoor/App/Rug/RugLooks.hpp"
#include "Kettlemoor/App/RugCloth/RugMask.hpp"
#include "Kettlemoor/App/Rug/RugPaint.hpp"
#include "Kettlemoor/App/Rug/RugPrefs.hpp"
#include "Platform/MainQueue.hpp"

namespace kettlemoor {

// Keeps the rug's pictures in step with what it should show. Nothing is drawn while the paint
// stays the same; the plain finish is drawn at once, the tufted real finish in the background,
// and only the result of the newest paint is applied. Main thread, except the background job.
class RugTextures {
public:
    // The character's picture (or the user's photo) the paint prints.
    using Art = std::optional<RugArt::CharacterArt>;

    // What the pictures are drawn with; standard() is the rug art.
    struct Painter {
        // The paint the settings ask for, with the character and the photo's date read now.
        std::function<RugPaint(const RugPrefs&)> paint;
        std::function<Art(const RugPaint&)> art;
        std::function<std::optional<RugMask>(const RugArt::CharacterArt&, int grow)> mask;
        // The real finish; called in the background with what was captured on the main thread.
        std::function<RugFaces(RugFace, FocusTheme, const Art&, const std::optional<RugMask>&)> real;
        std::function<RugFaces(RugFace, FocusTheme, const Art&, const std::optional<RugMask>&)> plain;

        static Painter standard();
    };
    // Runs a job off the main thread.
    using Background = std::function<void(std::function<void()>)>;

    // Where the pictures go: dress puts the faces on the materials (real finish, cut to a
    // mask); relight follows the finish at once; applied follows a late (background) dressing.
    struct Target {
        std::function<void(const RugFaces&, bool real, bool cut)> dress;
        std::function<void(bool real)> relight;
        std::function<void()> applied;
    };

    static constexpr int plainGrow = 3;
    static constexpr int realGrow = 5;

    RugTextures(platform::MainQueue& queue, Painter painter, Background background, Target target);
    ~RugTextures();
    RugTextures(const RugTextures&) = delete;
    RugTextures& operator=(const RugTextures&) = delete;

    // True when new pictures were applied before returning (plain finish); false when nothing
    // changed or the pictures come later.
    bool retexture(const RugPrefs& prefs);

    const std::optional<RugPaint>& painted() const { return painted_; }
    std::uint64_t paintJob() const { return paintJob_; }
    bool shadowsReady() const { return shadowsReady_; }
    const std::optional<RugMask>& mask() const { return mask_; }

private:
    platform::MainQueue& queue_;
    Painter painter_;
    Background background_;
    Target target_;
    std::optional<RugPaint> painted_;
    std::uint64_t paintJob_ = 0;
    bool shadowsReady_ = false;
    std::optional<RugMask> mask_;
    // Jobs hold this weakly: a result that arrives after the textures are gone is dropped.
    std::shared_ptr<RugTextures*> self_;
};

}  // namespace kettlemoor
