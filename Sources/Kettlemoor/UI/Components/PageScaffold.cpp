/*
 * Lays out a page as a header, a height-capped scroll area and an optional footer. The content is
 * built inside a scroll reader, whose proxy can later move the area to a named view. When such a
 * name is given, the area is wrapped in a node that waits for it to appear and then schedules the
 * scroll on the host.
 */
#include "Kettlemoor/UI/Components/PageScaffold.hpp"

#include "Kettlemoor/UI/Components/CappedScroll.hpp"
#include "Kettlemoor/UI/Components/QARender.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Controls/ScrollViewReader.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

// In seconds, counted from the moment the area appears.
constexpr double kScrollDelay = 0.15;

// Brings the view with `id` to the top of the scroll area a moment after the area comes on
// screen, once its content has been laid out; again each time it comes back.
class ScrollOnAppearNode final : public Node {
public:
    ScrollOnAppearNode(View area, ScrollProxy proxy, std::string id)
        : Node({std::move(area)}), proxy_(proxy), id_(std::move(id)) {}
    bool watchesAppearance() const override { return true; }
    // The callback captures copies of the proxy and the id, so it does not depend on this node
    // still existing when the delay ends.
    void appeared(Element& element) const override {
        element.host().after(kScrollDelay, [proxy = proxy_, id = id_] { proxy.scrollTo(id); });
    }

private:
    ScrollProxy proxy_;
    std::string id_;
};

// The cap is 80 lower with a footer, which leaves room for it under the content. The full-height
// flag is tested first and overrides both caps.
double scrollCap(bool hasFooter) {
    if (QARender::fullHeight) return 5000;
    return hasFooter ? 480 : 560;
}

// The title and the button row are separate layers: the title is centred on the whole header,
// whatever the width of the button, while the spacer pushes the button to the leading edge.
View header(const std::string& title, const std::function<void()>& onBack) {
    return ZStack(Alignment::center,
                  {
                      Text(title).font(Font::system(13, FontWeight::semibold)),
                      HStack(8, {
                          Button(Label(tessel::L("뒤로"), "chevron.left"), onBack, ButtonStyles::borderless)
                              .keyboardShortcut(Key::escape),
                          Spacer(),
                      }),
                  })
        .padding(Edges::horizontal, 14);
}

}  // namespace

View PageScaffold(std::string title, std::function<void()> onBack, std::optional<View> footer,
                  std::optional<std::string> scrollTo, View content) {
    const double cap = scrollCap(footer.has_value());
    // The reader keeps its own copies of the cap, the target and the content, because it builds
    // the area from the proxy it is handed, not from the arguments of this call.
    View area = ScrollViewReader([cap, scrollTo = std::move(scrollTo), content = std::move(content)](ScrollProxy proxy) {
        View scroll = CappedScroll(cap, content.padding(Edges::horizontal, 12));
        // Without a target the bare scroll area is enough, and no scroll is scheduled when it
        // appears.
        if (!scrollTo) return scroll;
        return View(std::make_shared<ScrollOnAppearNode>(scroll, proxy, *scrollTo));
    });
    // A missing footer becomes an empty view, so the stack has the same three children either way.
    return VStack(8, Alignment::center, {header(title, onBack), area, footer.value_or(View())})
        .padding(Edges::vertical, 12);
}

View PageScaffold(std::string title, std::function<void()> onBack, View content) {
    return PageScaffold(std::move(title), std::move(onBack), std::nullopt, std::nullopt, std::move(content));
}

}  // namespace kettlemoor
