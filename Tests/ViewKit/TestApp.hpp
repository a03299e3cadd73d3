#pragma once

#include <ostream>

#include <QApplication>

#include "Support/QtTestApp.hpp"
#include "ViewKit/Node.hpp"
#include "ViewKit/Host/ViewHost.hpp"

inline void PrintTo(const QRectF& r, std::ostream* os) {
    *os << "(" << r.x() << ", " << r.y() << " " << r.width() << "x" << r.height() << ")";
}
inline void PrintTo(const QSizeF& s, std::ostream* os) { *os << s.width() << "x" << s.height(); }
inline void PrintTo(const QPointF& p, std::ostream* os) { *os << "(" << p.x() << ", " << p.y() << ")"; }

namespace viewkit::test {

// One application for the whole test program, off screen unless told otherwise.
inline QApplication& app() { return qtTestApp(); }

// A host laid out at `size`; frames of elements with an explicit id are then in host points.
struct Laid {
    explicit Laid(View view, QSizeF size = {400, 700}, Environment environment = {})
        : host((app(), [view] { return view; }), std::move(environment)) {
        host.setSize(size);
        host.rebuild();
    }
    QRectF frame(std::string_view id) {
        Element* e = host.find(id);
        return e ? e->frame : QRectF(-1, -1, -1, -1);
    }
    ViewHost host;
};

}  // namespace viewkit::test
