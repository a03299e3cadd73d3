#pragma once

#include <functional>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// A sheet over a page: a black backdrop at 28 per cent that covers the host and closes the sheet
// on a click, and centred on it the content as a card of the given width, padded by 14, on the
// window background with a faint inner border and a shadow. Clicks on the card stay in it, and
// so does Escape: the card's own Escape button takes it, else the sheet closes; the page under the
// sheet never gets it.
viewkit::View Sheet(const viewkit::View& content, double width, std::function<void()> onClose);

}  // namespace kettlemoor
