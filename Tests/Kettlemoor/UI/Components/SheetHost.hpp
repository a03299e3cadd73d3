#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include <gtest/gtest.h>

#include "Support/QtTestApp.hpp"
#include "ViewKit/View.hpp"
#include "ViewKit/Host/ViewHost.hpp"

namespace sheettest {

// A sheet laid out over a 400 x 640 page, read and clicked through its accessible items.
struct SheetHost {
    viewkit::ViewHost host;

    explicit SheetHost(std::function<viewkit::View()> body) : host((qtTestApp(), std::move(body))) {
        host.setSize({400, 640});
        host.rebuild();
    }

    // The first item whose label is `label`, or starts with it when asked.
    std::optional<viewkit::AccessibleItem> item(std::string_view label, bool prefix = false) {
        host.rebuild();
        for (const auto& item : host.accessibleItems()) {
            if (prefix ? item.info.label.starts_with(label) : item.info.label == label) return item;
        }
        return std::nullopt;
    }
    QRectF frame(std::string_view label) {
        const auto found = item(label);
        if (!found) ADD_FAILURE() << "nothing labelled " << label;
        return found ? found->frame : QRectF();
    }
    void click(QPointF at) {
        host.pointerDown(at);
        host.pointerUp(at);
    }
    void click(std::string_view label) { click(frame(label).center()); }
};

}  // namespace sheettest
