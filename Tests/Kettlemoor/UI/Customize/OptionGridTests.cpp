/*
 * Lays out a three-row grid of titles and controls with a 10-point column gap and a 7-point row
 * gap, then compares the frames the host gave to the tagged cells.
 */
#include <gtest/gtest.h>

#include "Kettlemoor/UI/Customize/OptionGrid.hpp"
#include "Support/QtTestApp.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Host/ViewHost.hpp"

using namespace kettlemoor;
using namespace viewkit;

TEST(OptionGrid, TitlesEndTogetherControlsStartTogetherAndRowsAreAsTallAsTheirTallerCell) {
    qtTestApp();
    ViewHost host([] {
        return VStack(0, Alignment::leading,
                      {OptionGrid(10, 7,
                                  {OptionGridRow(Text("이름").id("t1"), Text("짧은").id("c1")),
                                   OptionGridRow(Text("털 모양이 긴 제목").id("t2"),
                                                 Spacer(0).frame(50, 40).id("c2")),
                                   OptionGridRow(Text("").id("t3"), Text("셋째").id("c3"))})
                           .id("grid"),
                       Spacer()});
    });
    host.setSize({400, 300});
    host.rebuild();
    auto frame = [&](const char* id) { return host.find(id)->frame; };
    EXPECT_DOUBLE_EQ(frame("t1").right(), frame("t2").right()) << "titles align to the trailing edge";
    EXPECT_LT(frame("t2").left(), frame("t1").left());
    // The widest title, t2, decides where the control column begins: its right edge plus the gap
    // of 10.
    for (const char* c : {"c1", "c2", "c3"}) EXPECT_DOUBLE_EQ(frame(c).left(), frame("t2").right() + 10) << c;
    EXPECT_DOUBLE_EQ(frame("c2").top(), frame("c1").bottom() + 7) << "the second row starts below the first";
    // The 40-point control sets the height of the second row, and the title beside it sits at the
    // middle of that height.
    EXPECT_DOUBLE_EQ(frame("t2").center().y(), frame("c2").center().y()) << "the title is centred in its row";
    EXPECT_DOUBLE_EQ(frame("c3").top(), frame("c2").bottom() + 7);
    // From the first control's top to the last one's bottom is the full height, so no gap is added
    // outside the rows.
    EXPECT_DOUBLE_EQ(frame("grid").height(), frame("c3").bottom() - frame("c1").top());
}
