/*
 * Measures the demo page through a host, renders it off screen in light and in dark, and checks
 * that the two pictures differ.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "DemoPage.hpp"
#include "TestApp.hpp"
#include "ViewKit/Render.hpp"

using namespace viewkit;

// Set VIEWKIT_DEMO_DIR to keep the pictures for a look.
TEST(DemoPage, RendersEveryControlInBothAppearances) {
    test::app();
    ViewHost host([] { return test::demoPage(); });
    // The width comes from the page's own frame, the height from its content.
    const QSizeF size = host.fittingSize();
    EXPECT_EQ(size.width(), 400);
    EXPECT_GT(size.height(), 300);
    std::vector<QImage> images;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QImage image = renderToImage(test::demoPage(), size, 2, appearance, Color::windowBackground);
        // Stops here, before an empty picture is saved or compared.
        ASSERT_FALSE(image.isNull());
        if (const char* dir = std::getenv("VIEWKIT_DEMO_DIR")) {
            image.save(QString("%1/demo-%2.png").arg(dir, appearance == Appearance::dark ? "dark" : "light"));
        }
        images.push_back(image);
    }
    EXPECT_NE(images[0], images[1]);
}
