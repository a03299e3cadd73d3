#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ViewKit/View.hpp"

namespace kettlemoor {

// The frame of a dashboard page: a header with the centred title and a "뒤로" button (also
// Escape) that runs onBack, the content in a capped scroll area, and the footer under it. When
// scrollTo names a view of the content, the page brings that view to the top of the scroll area
// 0.15 s after the area comes on screen (hosts without a queue draw once and skip it).
viewkit::View PageScaffold(std::string title, std::function<void()> onBack, std::optional<viewkit::View> footer,
                           std::optional<std::string> scrollTo, viewkit::View content);
viewkit::View PageScaffold(std::string title, std::function<void()> onBack, viewkit::View content);

}  // namespace kettlemoor
