/*
 * Runs the same checks on two sheets described by a table. `make` takes the close callback and
 * returns the body function from which SheetHost builds the page, and the tests then count the
 * callback's calls or work out the card's edges from the frames of its title and last button.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kettlemoor/UI/GuideSheet/GuideSheet.hpp"
#include "Kettlemoor/UI/Settings/HelpSheet.hpp"
#include "SheetHost.hpp"

namespace kettlemoor {
namespace {

// Both sheets over the page: how they close, and how wide their cards are.
struct Case {
    const char* name;
    std::function<std::function<viewkit::View()>(std::function<void()> onClose)> make;
    const char* title;
    const char* lastButton;
    double width;
};

const Case cases[] = {
    {"help",
     [](std::function<void()> onClose) {
         // The returned function shares ownership of the sheet, which keeps it alive for as long
         // as the host holds its body.
         auto sheet = std::make_shared<HelpSheet>("report", std::move(onClose));
         return std::function<viewkit::View()>([sheet] { return sheet->body(); });
     },
     "문제 보내기", "닫기", 320},
    {"guide",
     [](std::function<void()> onClose) {
         auto sheet = std::make_shared<GuideSheet>([] {}, std::move(onClose));
         return std::function<viewkit::View()>([sheet] { return sheet->body(); });
     },
     "사용법", "닫기", 330},
};

TEST(Sheet, TheBackdropTheCloseButtonAndEscapeCloseButAClickOnTheCardDoesNot) {
    for (const auto& c : cases) {
        int closed = 0;
        // The callback only counts and does not take the sheet away, so the ways of closing can be
        // tried in turn on one host.
        sheettest::SheetHost sheet(c.make([&closed] { ++closed; }));
        const QRectF title = sheet.frame(c.title);
        // Just beside the title text but still on the card, where a click must not fall through to
        // the backdrop.
        sheet.click(QPointF(title.right() + 4, title.center().y()));
        sheet.click(title.center());
        EXPECT_EQ(closed, 0) << c.name << ": a click inside the card";
        sheet.click(QPointF(4, 4));
        EXPECT_EQ(closed, 1) << c.name << ": the backdrop";
        sheet.click(c.lastButton);
        EXPECT_EQ(closed, 2) << c.name << ": " << c.lastButton;
        EXPECT_TRUE(sheet.host.key(viewkit::Key::escape)) << c.name;
        EXPECT_EQ(closed, 3) << c.name << ": Escape";
    }
}

TEST(Sheet, CentresACardOfItsWidthPaddedBy14) {
    for (const auto& c : cases) {
        sheettest::SheetHost sheet(c.make([] {}));
        const QRectF title = sheet.frame(c.title), close = sheet.frame(c.lastButton);
        // The edges are found from the inside, 14 points out from the title and from the button. A
        // width of 320 puts the left edge at (400 - 320) / 2 = 40.
        const double left = title.left() - 14, right = close.right() + 14;
        EXPECT_DOUBLE_EQ(right - left, c.width) << c.name;
        EXPECT_DOUBLE_EQ(left, (400 - c.width) / 2) << c.name;
    }
}

}  // namespace
}  // namespace kettlemoor
