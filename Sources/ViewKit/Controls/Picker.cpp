/*
 * Draws a one-of-many choice in one of two forms and reports the pick as an index. PickerView
 * wraps its arguments in a node, and the node's body builds either a row of plain buttons or a
 * single button that opens a menu. Both forms end in the same choose callback with the position of
 * the title picked. Nothing here stores the new choice: the selected index is fixed when the node
 * is made, so a change shows only once the caller builds a new picker.
 */
#include "ViewKit/Controls/Picker.hpp"

#include <cmath>

#include <QFontMetricsF>

#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace viewkit {
namespace {

double segmentFont(ControlSize size) { return size == ControlSize::mini ? 10 : size == ControlSize::small ? 11 : 13; }

// Builds the row form: one plain button per title, with a raised plate behind the chosen one.
// Pressing the segment that is already chosen still calls choose with its index.
View segmented(const Environment& env, int selected, const std::vector<std::string>& titles,
               const std::function<void(int)>& choose) {
    const double font = segmentFont(env.controlSize);
    // A segment is never narrower than its title needs in the chosen weight: a row short of room
    // gives way elsewhere rather than cutting a title.
    const QFontMetricsF metrics(Font::system(font, FontWeight::medium).qfont());
    std::vector<View> segments;
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const bool chosen = int(i) == selected;
        // The title's width rounded up, one point to spare, and the 8 points of padding on either
        // side. A title 41.3 wide gives 42 + 1 + 16 = 59.
        const double segment = std::ceil(metrics.horizontalAdvance(QString::fromStdString(titles[i]))) + 1 + 2 * 8;
        const View label = Text(titles[i])
                               .font(Font::system(font, chosen ? FontWeight::medium : FontWeight::regular))
                               .lineLimit(1)
                               .padding(Edges::horizontal, 8)
                               .padding(Edges::vertical, 2)
                               .frame(FrameLimits().minWidth(segment).maxWidth(infinity))
                               .background(when(chosen, RoundedRectangle(5)
                                                            .fill(Color::controlBackground)
                                                            .shadow(Color::black.opacity(0.2), 1, 0, 0.5)
                                                            .padding(1.5)))
                               .accessibilitySelected(chosen);
        // No explicit ids: those are global to the host, and a page may hold several pickers.
        segments.push_back(Button(label, [choose, i] { choose(int(i)); }, ButtonStyles::plain));
    }
    // With no spacing the segments touch and read as one control. Only the height is fixed to its
    // ideal; the width stays flexible, so segments can grow past their minimum.
    return HStack(0, std::move(segments))
        .fixedSize(false, true)
        .background(RoundedRectangle(6).fill(Color::primary.opacity(0.08)));
}

class PickerNode final : public Node {
public:
    PickerNode(std::string label, int selected, std::vector<std::string> titles, std::function<void(int)> choose,
               PickerStyle style)
        : label_(std::move(label)), selected_(selected), titles_(std::move(titles)), choose_(std::move(choose)),
          style_(style) {}

    // The segmented form returns early; what follows is the menu form, a button showing the
    // current title and a chevron.
    std::optional<View> body(const Element& element, ViewHost&) const override {
        if (style_ == PickerStyle::segmented) return segmented(element.environment, selected_, titles_, choose_);
        // A negative index means no selection and shows an empty title. Any other index is used as
        // it is, so it must be below the number of titles.
        const std::string current = selected_ >= 0 ? titles_[std::size_t(selected_)] : std::string();
        const View label = HStack(4, {Text(current).lineLimit(1), Symbol("chevron.up.chevron.down")
                                                                     .font(Font::system(9, FontWeight::bold))});
        // The action outlives this tree: it captures values, and finds the picker's frame when run.
        return Button(label, [host = &element.host(), identity = element.identity, titles = titles_,
                              selected = selected_, choose = choose_] {
            ScreenServices* screen = host->screenServices();
            Element* picker = host->findIdentity(identity);
            // Without screen services there is nowhere to show a menu, and after a rebuild the
            // identity may no longer be found; either way the press does nothing.
            if (!screen || !picker) return;
            std::vector<MenuItem> items;
            for (std::size_t i = 0; i < titles.size(); ++i) {
                items.push_back({titles[i], int(i) == selected, [choose, i] { choose(int(i)); }});
            }
            // The frame is read at the time of the press, so the menu opens where the picker is
            // now and not where it was when the body was built.
            screen->showMenu(items, picker->frame);
        });
    }
    // A label that is already set wins over the picker's own. With no selection the value is left
    // untouched.
    void describe(const Element&, AccessibilityInfo& info) const override {
        if (info.label.empty()) info.label = label_;
        if (selected_ >= 0) info.value = titles_[std::size_t(selected_)];
    }

private:
    std::string label_;
    int selected_;
    std::vector<std::string> titles_;
    std::function<void(int)> choose_;
    PickerStyle style_;
};

}  // namespace

View PickerView(std::string label, int selected, std::vector<std::string> titles, std::function<void(int)> choose,
                PickerStyle style) {
    return View(std::make_shared<PickerNode>(std::move(label), selected, std::move(titles), std::move(choose), style));
}

}  // namespace viewkit
