/*
 * Renders a small two-colour layer to PNG files, reads them back, and checks their sizes and two
 * pixels near opposite corners. A second test feeds in pictures that cannot be made and a path
 * that cannot be written, and compares the errors that come out. Each test works in its own
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include <QImage>
#include <QPainter>

#include "Kettlemoor/UI/Shots/DashboardSnapshot.hpp"
#include "Kettlemoor/UI/Shots/DesktopScenesQA.hpp"
#include "Platform/Files.hpp"
#include "Support/QtTestApp.hpp"
#include "Support/TempFolder.hpp"

using namespace kettlemoor;
using DesktopQA::Layer;

namespace {

// A 40 x 30 point layer whose top-left quarter (in its own top-down points) is red.
Layer quarterLayer() {
    return {{40, 30}, [](QPainter& painter) { painter.fillRect(QRectF(0, 0, 20, 15), Qt::red); }};
}

QImage load(const std::filesystem::path& file) { return QImage(QString::fromStdString(file.string())); }

// Gives back an empty code when nothing was thrown, so a call that wrongly succeeds fails the
// comparison. An exception that is not a system_error passes straight through to the test.
std::error_code errorOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const std::system_error& error) {
        return error.code();
    }
    return {};
}

}  // namespace

TEST(LayerPNG, CropsAreMeasuredUpFromTheLayersBottomEdge) {
    qtTestApp();
    testsupport::TempFolder folder("layer-png");
    const QColor backdrop = DesktopQA::lightBackdrop.colour;
    const QRgb red = qRgb(255, 0, 0), ground = backdrop.rgb();
    struct Case {
        const char* name;
        std::optional<desktop::Rect> crop;
        QSize pixels;
        QRgb topLeft, bottomRight;
    };
    // Sizes are at 2 pixels per point. "beyond" spans x -10 to 10 and y 25 to 35, while the layer
    // ends at x 0 and y 30, so its top-left is backdrop and its bottom-right lies 5 points under
    // the layer's top, in the red.
    const Case cases[] = {
        {"whole", std::nullopt, {80, 60}, red, ground},
        // y up: the upper-left quarter starts 15 points above the bottom.
        {"upper left", desktop::Rect{0, 15, 20, 15}, {40, 30}, red, red},
        {"lower right", desktop::Rect{20, 0, 20, 15}, {40, 30}, ground, ground},
        // Outside the layer there is only the backdrop.
        {"beyond", desktop::Rect{-10, 25, 20, 10}, {40, 20}, ground, red},
    };
    for (const Case& c : cases) {
        const auto file = folder.path() / (std::string(c.name) + ".png");
        DesktopQA::layerPNG(quarterLayer(), backdrop, 2, c.crop, file);
        const QImage image = load(file);
        // A file that did not load gives a 0 x 0 image, so this has to stop the test before pixels
        // are read.
        ASSERT_EQ(image.size(), c.pixels) << c.name;
        EXPECT_EQ(image.pixel(1, 1), c.topLeft) << c.name;
        EXPECT_EQ(image.pixel(image.width() - 2, image.height() - 2), c.bottomRight) << c.name;
    }
}

TEST(LayerPNG, AnEmptyPictureIsAWriteFailureAndAFailedWriteKeepsItsOwnError) {
    qtTestApp();
    testsupport::TempFolder folder("layer-png");
    const auto file = folder.path() / "x.png";
    const std::error_code unknown = make_error_code(FileError::fileWriteUnknown);
    EXPECT_EQ(errorOf([&] { DesktopQA::layerPNG({{0, 30}, {}}, Qt::white, 2, std::nullopt, file); }), unknown);
    EXPECT_EQ(errorOf([&] { DesktopQA::layerPNG(quarterLayer(), Qt::white, 2, desktop::Rect{0, 0, 10, 0}, file); }),
              unknown);
    // At 2 pixels per point this asks for a picture 2,000,000,000 pixels wide.
    EXPECT_EQ(errorOf([&] { DesktopQA::layerPNG(quarterLayer(), Qt::white, 2, desktop::Rect{0, 0, 1e9, 10}, file); }),
              unknown);
    EXPECT_EQ(errorOf([&] { DesktopQA::imagePNG(QImage(), file); }), unknown);
    // All the calls above share this path, so one check covers them.
    EXPECT_FALSE(std::filesystem::exists(file));
    // Its text says what went wrong, then the file it was for.
    try {
        DesktopQA::imagePNG(QImage(), file);
    } catch (const std::system_error& error) {
        EXPECT_EQ(std::string(error.what()), "파일을 저장하지 못했어요. " + file.string());
    }

    // A write that fails keeps the file system's own error.
    EXPECT_THROW(DesktopQA::layerPNG(quarterLayer(), Qt::white, 2, std::nullopt, folder.path() / "no" / "x.png"),
                 platform::files::FileError);
}
