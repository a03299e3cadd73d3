#pragma once

#include <memory>

#include "Kettlemoor/Drift/PawCat/PawCat.hpp"

namespace kettlemoor {

// The cat's window on the desktop: a click-through overlay above the windows that paints the
// drawing, and takes the pointer over its whole rectangle only while the cat can be caught (the
// X11 input shape stands in for a separate click panel).
class PawCatOverlay final : public PawCatSurface {
public:
    PawCatOverlay();
    ~PawCatOverlay() override;
    void show(const PawCatDrawing& drawing) override;
    void hide() override;

private:
    class Window;
    std::unique_ptr<Window> window_;
    std::optional<PawCatDrawing> shown_;
};

}  // namespace kettlemoor
