/*
 * Redraws the rug's pictures when the paint computed from the prefs differs from the last one. The
 * plain finish runs straight through to dress. The real finish draws in a background job, which
 * posts its result to the main queue, where the mask, the shadow flag and the target are updated
 * together. paintJob_ numbers the paints so that a late result can be recognised.
 */
#include "Kettlemoor/App/Rug/RugTextures.hpp"

#include "Kettlemoor/App/Rug/RugPhoto.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"

namespace kettlemoor {

RugTextures::RugTextures(platform::MainQueue& queue, Painter painter, Background background, Target target)
    : queue_(queue),
      painter_(std::move(painter)),
      background_(std::move(background)),
      target_(std::move(target)),
      self_(std::make_shared<RugTextures*>(this)) {}

RugTextures::~RugTextures() = default;

RugTextures::Painter RugTextures::Painter::standard() {
    // Adapts drawing functions that take a mask pointer, null for no mask, to the optional that
    // Painter passes.
    auto faces = [](auto draw) {
        return [draw](RugFace face, FocusTheme color, const Art& art, const std::optional<RugMask>& mask) {
            return draw(face, color, art, mask ? &*mask : nullptr);
        };
    };
    Painter painter;
    painter.paint = [](const RugPrefs& prefs) {
        // The photo's date is part of the paint, so saving a new picture causes a redraw although
        // the prefs stay equal.
        return RugPaint(prefs, RugArt::look(AppSettings::shared(), prefs.character),
                        prefs.face == RugFace::photo ? RugPhoto::stamp() : std::nullopt);
    };
    painter.art = RugArt::art;
    painter.mask = RugArt::mask;
    painter.real = faces(RugArt::real);
    painter.plain = faces(RugArt::plain);
    return painter;
}

bool RugTextures::retexture(const RugPrefs& prefs) {
    RugPaint paint = painter_.paint(prefs);
    if (painted_ && *painted_ == paint) return false;
    // Recorded before drawing, so a repeated call with the same paint does not start a second job
    // while the first still runs.
    painted_ = paint;
    const std::uint64_t job = ++paintJob_;
    const bool real = paint.finish == RugFinish::real;
    target_.relight(real);
    const Art art = painter_.art(paint);
    const bool characterShaped = prefs.shape == RugShape::character;

    if (real) {
        // The job works on copies and touches no member of this object, which may be gone by then.
        // The queue is held by reference and must outlive the job.
        background_([weak = std::weak_ptr<RugTextures*>(self_), &queue = queue_, painter = painter_, characterShaped,
                     art, face = prefs.face, color = prefs.color, job] {
            std::optional<RugMask> mask;
            if (characterShaped && art) mask = painter.mask(*art, realGrow);
            RugFaces faces = painter.real(face, color, art, mask);
            queue.post([weak, job, mask = std::move(mask), faces = std::move(faces)]() mutable {
                const auto self = weak.lock();
                // If job 4 finishes after paintJob_ has reached 5, its pictures are dropped, even
                // when paint 5 was plain.
                if (!self || job != (*self)->paintJob_) return;
                RugTextures& t = **self;
                t.mask_ = std::move(mask);
                t.shadowsReady_ = faces.contact.has_value();
                t.target_.dress(faces, true, t.mask_.has_value());
                t.target_.applied();
            });
        });
        return false;
    }

    mask_.reset();
    if (characterShaped && art) mask_ = painter_.mask(*art, plainGrow);
    shadowsReady_ = false;
    target_.dress(painter_.plain(prefs.face, prefs.color, art, mask_), false, mask_.has_value());
    return true;
}

}  // namespace kettlemoor
