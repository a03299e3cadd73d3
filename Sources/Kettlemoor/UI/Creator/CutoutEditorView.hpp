#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include "Kettlemoor/Sprite/Making/Bitmap.hpp"
#include "Kettlemoor/UI/Creator/UndoStack.hpp"
#include "Platform/Signal.hpp"
#include "TesselCore/RGBAImage.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The page on which the user trims what the automatic cut-out left of a picture's background:
// a click erases the connected patch of similar colour, the eraser rubs pixels away, and each
// erase step can be undone. "완료" hands the trimmed picture back; "뒤로" leaves without changes.
// The host shows it over the creator page and closes it after either callback. Main thread.
class CutoutEditorView {
public:
    enum class Tool { similar, brush };

    static constexpr double canvasHeight = 240;
    static constexpr int undoLimit = 10;

    // image is premultiplied; onDone receives the trimmed picture, premultiplied, at its size.
    CutoutEditorView(const tessel::RGBAImage& image, std::function<void(const tessel::RGBAImage&)> onDone,
                     std::function<void()> onCancel);
    CutoutEditorView(const CutoutEditorView&) = delete;
    CutoutEditorView& operator=(const CutoutEditorView&) = delete;

    viewkit::View body();

    // After every change of the editor's state; hosts rebuild on it.
    platform::Signal<> changed;

    static std::string label(Tool tool);
    static std::string hint(Tool tool);
    static std::string sliderLabel(Tool tool);

    const Bitmap& bitmap() const { return bitmap_; }
    // What the canvas draws, premultiplied.
    const tessel::RGBAImage& shown() const { return shown_; }
    const UndoStack<Bitmap>& undoSteps() const { return undo_; }
    Tool tool() const { return tool_; }
    void setTool(Tool tool);
    double tolerance() const { return tolerance_; }
    void setTolerance(double tolerance);
    double radius() const { return radius_; }
    void setRadius(double radius);
    const std::optional<QPointF>& last() const { return last_; }
    const std::optional<std::string>& note() const { return note_; }

    // Where the eraser stamps along one drag change from `from` to `to`: every half radius (at
    // least one point), ending at `to`; the start itself is not stamped again.
    static std::vector<QPointF> stampPoints(QPointF from, QPointF to, double radius);
    // The picture's rectangle in a canvas of that size: the bitmap scaled to fit, centred.
    QRectF fit(QSizeF size) const;
    // One report of the drag on the canvas, at location in the canvas's own points, with the
    // picture's rectangle there; ended is true for the drag's end.
    void touch(QPointF location, const QRectF& rect, bool ended);
    // "되돌리기": the working pixels as they were before the last erase step.
    void undo();
    // "완료": hands the picture back unless every pixel has been erased.
    void finish();

private:
    viewkit::View canvas();
    viewkit::View sliderRow();
    viewkit::View footer();
    void redraw();

    std::function<void(const tessel::RGBAImage&)> onDone_;
    std::function<void()> onCancel_;
    Bitmap bitmap_;
    tessel::RGBAImage shown_;
    UndoStack<Bitmap> undo_{undoLimit, {}};
    Tool tool_ = Tool::similar;
    double tolerance_ = 40;
    double radius_ = 10;
    std::optional<QPointF> last_;
    std::optional<std::string> note_;
};

}  // namespace kettlemoor
