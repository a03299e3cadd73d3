/*
 * Shows a picture on a checkerboard and erases pixels from a working copy as the user clicks or
 * rubs. Pointer reports go from TrimCanvasNode to touch, which changes bitmap_; redraw then
 * refreshes shown_, and changed asks the host to rebuild the page from it. bitmap_ is what gets
 * edited and handed back, while shown_ is only its drawn form, so every edit must be followed by
 * redraw before changed is emitted. The state before each erase goes onto undo_, and last_ joins
 * the reports of one eraser stroke.
 */
#include "Kettlemoor/UI/Creator/CutoutEditorView.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QLineF>

#include "Kettlemoor/Sprite/Making/CutoutEdit.hpp"
#include "Kettlemoor/UI/Components/PageScaffold.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Controls/Slider.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

constexpr double checker = 8;

// Clears the smooth flag on a copy, both for the canvas image and for the picture handed to
// onDone_.
tessel::RGBAImage sharp(tessel::RGBAImage image) {
    image.smooth = false;
    return image;
}

// The canvas: the checkerboard and the picture in its fitted rectangle, and every pointer report
// handed on in the canvas's own points with that rectangle.
class TrimCanvasNode final : public Node {
public:
    using Report = std::function<void(QPointF location, const QRectF& picture, PointerEvent::Phase phase)>;

    TrimCanvasNode(QImage picture, std::function<QRectF(QSizeF)> fit, Report report)
        : picture_(std::move(picture)), fit_(std::move(fit)), report_(std::move(report)) {}

    QSizeF sizeThatFits(Element&, const Proposal& proposal) const override {
        // Takes whatever size is offered; a missing or infinite dimension becomes 0, so layout
        // never gets an unbounded size.
        return {std::isfinite(proposal.width.value_or(0)) ? proposal.width.value_or(0) : 0,
                std::isfinite(proposal.height.value_or(0)) ? proposal.height.value_or(0) : 0};
    }
    void place(Element&, const QRectF&) const override {}

    void paint(const Element& element, QPainter& painter) const override {
        // fit_ works from the canvas's own origin, so painting shifts its rectangle by the frame's
        // corner. pointer() does the reverse and makes the position relative, leaving the
        // rectangle unshifted. Both must use the same fit, or erasing would miss the pixel under
        // the pointer.
        const QRectF rect = fit_(element.frame.size()).translated(element.frame.topLeft());
        painter.save();
        painter.setClipRect(rect);
        const QColor dark = Color::primary.opacity(0.1).resolve(element.environment);
        // Counts round up so the squares cover the edges: a height of 150 gives 19 rows, 152
        // points, and the clip cuts off the extra 2.
        const int rows = int(std::ceil(rect.height() / checker)), columns = int(std::ceil(rect.width() / checker));
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                if ((row + column) % 2 != 0) continue;
                painter.fillRect(QRectF(rect.left() + column * checker, rect.top() + row * checker, checker, checker),
                                 dark);
            }
        }
        // Without smoothing, enlarged pixels keep hard edges and leftover background stays
        // visible.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(rect, picture_);
        painter.restore();
    }

    bool takesPointer(const Element&) const override { return true; }
    void pointer(Element& element, const PointerEvent& event, ViewHost&) const override {
        report_(event.position - element.frame.topLeft(), fit_(element.frame.size()), event.phase);
    }

private:
    QImage picture_;
    std::function<QRectF(QSizeF)> fit_;
    Report report_;
};

}  // namespace

CutoutEditorView::CutoutEditorView(const tessel::RGBAImage& image,
                                   std::function<void(const tessel::RGBAImage&)> onDone,
                                   std::function<void()> onCancel)
    : onDone_(std::move(onDone)), onCancel_(std::move(onCancel)), bitmap_(image), shown_(image) {}

std::string CutoutEditorView::label(Tool tool) {
    return tool == Tool::similar ? L("비슷한 색 지우기") : L("지우개");
}

std::string CutoutEditorView::hint(Tool tool) {
    return tool == Tool::similar ? L("남은 배경을 누르면 이어진 비슷한 색이 한 번에 지워져요")
                                 : L("문질러서 지워요. 잘못 지우면 되돌리기를 눌러 주세요");
}

std::string CutoutEditorView::sliderLabel(Tool tool) {
    return tool == Tool::similar ? L("비슷한 정도") : L("지우개 크기");
}

void CutoutEditorView::setTool(Tool tool) {
    tool_ = tool;
    changed.emit();
}

void CutoutEditorView::setTolerance(double tolerance) {
    // The limits match the slider's range in sliderRow; change both together.
    tolerance_ = std::clamp(tolerance, 8.0, 120.0);
    changed.emit();
}

void CutoutEditorView::setRadius(double radius) {
    radius_ = std::clamp(radius, 3.0, 30.0);
    changed.emit();
}

std::vector<QPointF> CutoutEditorView::stampPoints(QPointF from, QPointF to, double radius) {
    // The spacing never drops below 1 point, so a small radius cannot produce a flood of stamps.
    const double spacing = std::max(radius * 0.5, 1.0);
    // The count is rounded down and the stamps spread evenly, so the last falls exactly on the
    // end. With radius 10 and a 23 point move, 23 / 5 gives 4 stamps, 5.75 points apart. A move of
    // length 0 still gives one.
    const int count = std::max(int(QLineF(from, to).length() / spacing), 1);
    std::vector<QPointF> points;
    for (int k = 1; k <= count; ++k) points.push_back(from + (to - from) * (double(k) / count));
    return points;
}

QRectF CutoutEditorView::fit(QSizeF size) const {
    // An empty bitmap would divide by zero below.
    if (bitmap_.width <= 0 || bitmap_.height <= 0) return {};
    // The tighter side sets the scale: 200 x 100 pixels in 300 x 240 points gives 1.5, so the
    // picture is 300 x 150 and starts 45 points down.
    const double s = std::min(size.width() / bitmap_.width, size.height() / bitmap_.height);
    const double width = bitmap_.width * s, height = bitmap_.height * s;
    return {(size.width() - width) / 2, (size.height() - height) / 2, width, height};
}

void CutoutEditorView::touch(QPointF location, const QRectF& rect, bool ended) {
    note_.reset();
    // Bitmap pixels per canvas point: 480 pixels shown 240 points wide gives 2, so a point 30
    // right of the picture's edge is column 60. The lower bound of 1 avoids dividing by zero.
    const double scale = bitmap_.width / std::max(rect.width(), 1.0);
    // Truncation toward zero, so a point just left of the picture still lands on column 0.
    const auto pixel = [&](QPointF point) {
        return std::pair{int((point.x() - rect.left()) * scale), int((point.y() - rect.top()) * scale)};
    };

    if (tool_ == Tool::similar) {
        const auto [x, y] = pixel(location);
        // The patch is erased on release, at the release point; earlier reports only clear the
        // note.
        if (ended) {
            if (auto erased = CutoutEdit::eraseSimilar(bitmap_, x, y, int(tolerance_))) {
                // An undo step is stored only when eraseSimilar returns a result. The old pixels
                // are moved out first, then replaced at once.
                undo_.push(std::move(bitmap_));
                bitmap_ = std::move(*erased);
                redraw();
            }
        }
        changed.emit();
        return;
    }

    // One undo step per stroke, even when the stroke erases nothing.
    if (!last_) undo_.push(bitmap_);
    // The radius is set in canvas points and converted here: 10 points at scale 2 erase a disc of
    // 20 pixels.
    const int discRadius = int(radius_ * scale);
    // The first report has no previous point, so start and end coincide and one disc is stamped
    // where the pointer went down.
    for (const QPointF stamp : stampPoints(last_.value_or(location), location, radius_)) {
        const auto [cx, cy] = pixel(stamp);
        CutoutEdit::eraseDisc(bitmap_, cx, cy, discRadius);
    }
    if (ended) {
        // Forgetting the point ends the stroke; otherwise the next one would be joined to it by a
        // line of stamps and share its undo step.
        last_.reset();
    } else {
        last_ = location;
    }
    redraw();
    changed.emit();
}

void CutoutEditorView::undo() {
    // Nothing stored means nothing to do; back() on an empty vector is undefined.
    if (undo_.items.empty()) return;
    bitmap_ = std::move(undo_.items.back());
    undo_.items.pop_back();
    redraw();
    changed.emit();
}

void CutoutEditorView::finish() {
    bool anyLeft = false;
    // Pixels take four bytes with alpha last, so reading every fourth byte from index 3 finds the
    // first pixel that is not fully transparent.
    for (std::size_t i = 3; i < bitmap_.px.size(); i += 4) {
        if (bitmap_.px[i] != 0) {
            anyLeft = true;
            break;
        }
    }
    if (anyLeft) {
        if (onDone_) onDone_(sharp(bitmap_.image()));
        return;
    }
    // With nothing left, onDone_ is not called and the page stays open with a note; the next touch
    // clears it.
    note_ = L("모두 지워졌어요. 되돌리기로 돌아가 주세요");
    changed.emit();
}

void CutoutEditorView::redraw() { shown_ = sharp(bitmap_.image()); }

View CutoutEditorView::body() {
    std::vector<std::pair<std::string, Tool>> tools;
    for (const Tool tool : {Tool::similar, Tool::brush}) tools.emplace_back(label(tool), tool);
    const Binding<Tool> toolBinding{[this] { return tool_; }, [this](Tool tool) { setTool(tool); }};
    return PageScaffold(
        L("배경 다듬기"), onCancel_, footer(), std::nullopt,
        VStack(8, {
                      Picker(L("도구"), toolBinding, std::move(tools), PickerStyle::segmented)
                          .controlSize(ControlSize::small),
                      canvas(),
                      sliderRow(),
                      Text(hint(tool_))
                          .font(Font::system(10))
                          .foregroundColor(Color::secondary)
                          .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading)),
                      when(note_.has_value(),
                           [&] {
                               // Built inside a lambda, because *note_ must not be read when there
                               // is no note.
                               return Text(*note_)
                                   .font(Font::system(11))
                                   .foregroundColor(Color::warn)
                                   .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading));
                           }),
                  }));
}

View CutoutEditorView::canvas() {
    const auto picture = Image(shown_.width, shown_.height, shown_.bytes).image();
    // The node's callbacks hold this, so the editor has to outlive the views it builds.
    auto node = std::make_shared<TrimCanvasNode>(
        picture, [this](QSizeF size) { return fit(size); },
        [this](QPointF location, const QRectF& rect, PointerEvent::Phase phase) {
            switch (phase) {
            case PointerEvent::Phase::down:
            case PointerEvent::Phase::moved: touch(location, rect, false); break;
            case PointerEvent::Phase::up: touch(location, rect, true); break;
            case PointerEvent::Phase::cancelled:
                // A cancelled drag ends the stroke without a last stamp. What it has erased so far
                // stays and can be undone.
                last_.reset();
                changed.emit();
                break;
            }
        });
    return View(node)
        .frame(FrameLimits().maxWidth(infinity).minHeight(canvasHeight).maxHeight(canvasHeight))
        .background(RoundedRectangle(10, Corners::continuous).fill(Color::primary.opacity(0.04)))
        .accessibilityElement()
        .accessibilityLabel(L("다듬는 그림"))
        .id("trim.canvas");
}

View CutoutEditorView::sliderRow() {
    const bool similar = tool_ == Tool::similar;
    // One slider serves both tools; the binding, label and range all follow tool_, so each tool
    // keeps its own value when the user switches.
    const Binding<double> value = similar ? Binding<double>{[this] { return tolerance_; },
                                                           [this](double v) { setTolerance(v); }}
                                          : Binding<double>{[this] { return radius_; }, [this](double v) { setRadius(v); }};
    return HStack(8, {
                         Text(sliderLabel(tool_))
                             .foregroundColor(Color::secondary)
                             .frame(64, std::nullopt, Alignment::leading),
                         Slider(value, similar ? 8 : 3, similar ? 120 : 30),
                     })
        .font(Font::system(11))
        .controlSize(ControlSize::small);
}

View CutoutEditorView::footer() {
    return HStack(8, {
                         Button(L("되돌리기"), [this] { undo(); })
                             .keyboardShortcut(Key::undo)
                             .disabled(undo_.items.empty()),
                         Spacer(),
                         Button(L("완료"), [this] { finish(); }, ButtonStyles::borderedProminent)
                             .keyboardShortcut(Key::enter),
                     })
        .controlSize(ControlSize::small)
        .padding(Edges::horizontal, 14);
}

}  // namespace kettlemoor
