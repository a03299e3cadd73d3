/*
 * Lays out one view in a ViewHost that is sized and built in the constructor, so a test can ask
 * for frames by id or render an image straight away.
 */
#pragma once

#include <stdexcept>
#include <string>

#include <QImage>
#include <QPainter>

#include "Support/QtTestApp.hpp"
#include "ViewKit/Host/ViewHost.hpp"

// One view laid out alone at a fixed size, to read its frames and its pixels over white.
struct ComponentHost {
    viewkit::ViewHost host;

    ComponentHost(viewkit::View view, QSizeF size, viewkit::Appearance appearance = viewkit::Appearance::light)
        : host([view] { return view; }, viewkit::Environment::forAppearance(appearance)) {
        qtTestApp();
        host.setSize(size);
        host.rebuild();
    }
    QRectF frame(const char* id) {
        const viewkit::Element* e = host.find(id);
        // A wrong id ends the test with its name rather than with a null dereference.
        if (!e) throw std::runtime_error(std::string("no view with id ") + id);
        return e->frame;
    }
    QImage picture() {
        QImage image(host.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage has uninitialised pixels, so the white fill must come before painting.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        host.paint(painter);
        return image;
    }
};
