/*
 * Hands a proxy for the host to a content function and, when asked to scroll, searches upwards
 * from the target for a node that takes the request. The proxy holds a plain pointer, so it must
 * not be used after the host is gone.
 */
#include "ViewKit/Controls/ScrollViewReader.hpp"

#include "ViewKit/Node.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace viewkit {
namespace {

class ScrollReaderNode final : public Node {
public:
    explicit ScrollReaderNode(std::function<View(ScrollProxy)> content) : content_(std::move(content)) {}
    std::optional<View> body(const Element&, ViewHost& host) const override { return content_(ScrollProxy(&host)); }

private:
    std::function<View(ScrollProxy)> content_;
};

}  // namespace

void ScrollProxy::scrollTo(const std::string& id) const {
    Element* target = host_->find(id);
    // Starting at the parent means a target that is itself a scroll view is moved within an outer
    // one.
    for (Element* e = target ? target->parent() : nullptr; e; e = e->parent()) {
        if (e->node().scrollTo(*e, target->frame, *host_)) return;
    }
}

View ScrollViewReader(std::function<View(ScrollProxy proxy)> content) {
    return View(std::make_shared<ScrollReaderNode>(std::move(content)));
}

}  // namespace viewkit
