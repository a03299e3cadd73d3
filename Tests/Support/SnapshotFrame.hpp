#pragma once

#include <functional>

#include <QRectF>

#include "ViewKit/Host/ViewHost.hpp"

// Where the view with that id lies once the body is laid out at its fitting size, the way the
// off-screen snapshots lay it out; an empty rectangle when no view has the id.
inline QRectF snapshotFrame(const std::function<viewkit::View()>& body, const char* id) {
    viewkit::ViewHost host(body);
    host.setSize({400, 700});
    host.rebuild();
    host.setSize(host.fittingSize());
    host.rebuild();
    const auto* element = host.find(id);
    return element ? element->frame : QRectF();
}
