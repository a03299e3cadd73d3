/*
 * Writes the buttons and texts of a page to the test logger. The whole page is first gathered into
 * one string, which is compared with the previous one and only then sent out line by line. Without
 * a logger nothing is gathered and the remembered page stays as it was.
 */
#include "Kettlemoor/App/Kit/ButtonLog.hpp"

#include <algorithm>
#include <string_view>

#include "Kettlemoor/Services/Kit/HotspotPanel.hpp"
#include "ViewKit/Host/HostWidget.hpp"

namespace kettlemoor {

void ButtonLog::log(viewkit::HostWidget& host) {
    if (!HotspotPanel::qaLog) return;
    std::string lines;
    for (const auto& item : host.host().accessibleItems()) {
        // Items that are neither buttons nor labelled have nothing a script could press or read.
        if (!item.info.isButton && item.info.label.empty()) continue;
        const QRect frame = item.frame.toAlignedRect();
        const QPoint at = host.mapToGlobal(frame.topLeft());
        std::string label = item.info.label;
        // The text is cut at line breaks further down, so one inside a label would split its entry
        // in two.
        std::replace(label.begin(), label.end(), '\n', ' ');
        const std::string box = std::to_string(at.x()) + " " + std::to_string(at.y()) + " " +
                                std::to_string(frame.width()) + " " + std::to_string(frame.height()) + " ";
        if (item.info.isButton) {
            lines += kind_ + " button " + box + (item.info.value.empty() ? "-" : item.info.value) + " " + label + "\n";
        } else {
            lines += kind_ + " text " + box + label + "\n";
        }
    }
    // The remembered page starts empty, so a first page without any entries logs nothing, not even
    // its "page" line.
    if (lines == logged_) return;
    logged_ = lines;
    HotspotPanel::qaLog(kind_ + " page");
    for (std::size_t start = 0, end; (end = lines.find('\n', start)) != std::string::npos; start = end + 1) {
        HotspotPanel::qaLog(std::string_view(lines).substr(start, end - start));
    }
}

}  // namespace kettlemoor
