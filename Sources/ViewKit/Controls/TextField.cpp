/*
 * Draws the box of a text field and describes the editor that works on it. With screen services
 * present, paint stops after the box and the text is left to the editor built from the spec in
 * editor(); without them, paint draws the text or placeholder itself. Single-line, secure and
 * multi-line fields share one node and differ by two flags. The text stays in the binding, which
 * painting, the editor and the accessibility value all read.
 */
#include "ViewKit/Controls/TextField.hpp"

#include <cmath>

#include "TesselCore/Text/Text.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace viewkit {
namespace {

// One kind per field, so the multi-line and secure flags taken from it are never both set.
enum class FieldKind { line, multiline, secure };

// A dot for each character of a secret.
std::string dots(const std::string& secret) {
    std::string shown;
    for (std::size_t i = tessel::text::characterCount(secret); i > 0; --i) shown += "\u2022";
    return shown;
}

class TextFieldNode final : public Node {
public:
    TextFieldNode(std::string placeholder, Binding<std::string> text, FieldKind kind, std::function<void()> commit = {})
        : placeholder_(std::move(placeholder)), text_(std::move(text)), commit_(std::move(commit)),
          multiline_(kind == FieldKind::multiline), secure_(kind == FieldKind::secure) {}

    QSizeF sizeThatFits(Element& element, const Proposal& p) const override {
        auto length = [](std::optional<double> v, double ideal) { return !v || std::isinf(*v) ? ideal : *v; };
        // The extra 6 matches the 3 points that paint leaves above and below the text. A 13-point
        // font gives 15.6 + 6 = 21.6.
        const double line = element.environment.font.lineHeight() + 6;
        // Takes the height offered but never less than one line. A single-line field ignores the
        // offered height altogether.
        if (multiline_) return {length(p.width, 100), std::max(line, length(p.height, 60))};
        return {length(p.width, 100), line};
    }

    void paint(const Element& element, QPainter& painter) const override {
        const Environment& env = element.environment;
        const QRectF r = element.frame;
        painter.save();
        painter.setPen(QPen(Color::primary.opacity(0.2).resolve(env), 0.5));
        painter.setBrush(Color::controlBackground.resolve(env));
        // Inset by half the pen's width, so the whole border falls inside the frame.
        painter.drawRoundedRect(r.adjusted(0.25, 0.25, -0.25, -0.25), 5, 5);
        painter.restore();
        // On screen the editor draws the text itself.
        if (element.host().screenServices()) return;
        const std::string text = secure_ ? dots(text_.get()) : text_.get();
        // Tested after masking; an empty secret has no dots and so shows the placeholder.
        const bool empty = text.empty();
        const QRectF inner = r.adjusted(6, 3, -6, -3);
        painter.save();
        painter.setClipRect(r);
        painter.setFont(env.font.qfont());
        painter.setPen((empty ? Color::secondary : env.foreground).resolve(env));
        const QString shown = QString::fromStdString(empty ? placeholder_ : text);
        // Multi-line text wraps and starts at the top; a single line is centred in the height.
        const int flags = multiline_ ? int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap)
                                     : int(Qt::AlignLeft | Qt::AlignVCenter);
        painter.drawText(inner, flags, shown);
        painter.restore();
    }

    // The spec hands over the binding's own getter and setter, so for a secure field the real text
    // passes through here, not the dots, together with the secure flag.
    void editor(const Element& element, std::vector<EditorSpec>& editors) const override {
        editors.push_back({element.identity, element.frame, {}, multiline_, secure_, placeholder_,
                           element.environment.font, element.environment.enabled, text_.get, text_.set, commit_});
    }
    // The placeholder serves as the label only if none is set. A secret is reported as dots, so
    // its length is exposed but not its text.
    void describe(const Element&, AccessibilityInfo& info) const override {
        if (info.label.empty()) info.label = placeholder_;
        info.value = secure_ ? dots(text_.get()) : text_.get();
    }

private:
    std::string placeholder_;
    Binding<std::string> text_;
    // Empty for secure and multi-line fields, and for a line created without one, so test it
    // before calling.
    std::function<void()> commit_;
    bool multiline_;
    bool secure_;
};

}  // namespace

View TextField(std::string_view placeholder, Binding<std::string> text, std::function<void()> commit) {
    return View(std::make_shared<TextFieldNode>(std::string(placeholder), std::move(text), FieldKind::line,
                                                std::move(commit)));
}
View SecureField(std::string_view placeholder, Binding<std::string> text) {
    return View(std::make_shared<TextFieldNode>(std::string(placeholder), std::move(text), FieldKind::secure));
}
View TextEditor(Binding<std::string> text) {
    return View(std::make_shared<TextFieldNode>(std::string(), std::move(text), FieldKind::multiline));
}

}  // namespace viewkit
