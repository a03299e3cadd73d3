#pragma once

#include <functional>
#include <string>

#include "ViewKit/View.hpp"

namespace viewkit {

class ViewHost;

// Scrolls the scroll views of the page it came from.
class ScrollProxy {
public:
    explicit ScrollProxy(ViewHost* host) : host_(host) {}
    // Brings the view with this explicit id to the top of its nearest scroll view; an id that no
    // view carries changes nothing.
    void scrollTo(const std::string& id) const;

private:
    ViewHost* host_;
};

// Gives its content a proxy for scrolling to views by id.
View ScrollViewReader(std::function<View(ScrollProxy proxy)> content);

}  // namespace viewkit
