/*
 * Builds cat rigs, paints them into grids of 58 x 20 cells and checks which part, tone and ink end
 * up at fixed columns and rows. The first two tests look at the rig lists alone, the next ones ask
 * the painter for its measures, tones and single legs, and the later ones paint whole figures.
 * Rows count downward and the ground is row 20, so feet end on row 18 and the outline takes row
 * 19. Expected cells follow from body length, body height, leg length and head origin, so a change
 * to one of these moves many numbers at once.
 */
#include "TesselCore/Cat/CatPainter.hpp"

#include <gtest/gtest.h>

#include "TesselCore/Cat/CatRenderer.hpp"

namespace tessel {
namespace {

using Zone = CatPainter::Zone;

// Starts from the default cat, so coat and colours stay those of the default. Leaving out traits
// sets them to nullopt; it does not keep whatever traits the default cat has.
CatProfile cat(CatBuild build, std::optional<std::vector<CatTrait>> traits = std::nullopt, bool shortLegs = false) {
    CatProfile profile = CatProfile::defaultCat();
    profile.build = build;
    profile.traits = std::move(traits);
    profile.shortLegs = shortLegs;
    return profile;
}

// The last argument of paint is the ground row, here equal to the grid height. All absolute
// positions in the tests below rest on this pairing of 58 x 20 and ground 20.
CatGrid painted(const CatProfile& profile, const CatRig& rig) {
    CatGrid grid(58, 20);
    CatPainter(profile).paint(rig, grid, 20);
    return grid;
}

// Cat rigs are matched to dog rigs by index: rig i must carry dog gait i unchanged, with the cat's
// own fields at their resting values and tail, mode and eyes chosen by pose.
TEST(CatRig, PosesWrapTheDogGait) {
    for (DogPose pose : allCases<DogPose>()) {
        const auto dog = rigs(pose);
        const auto cats = CatRig::rigs(pose);
        // Has to stop the test on a mismatch, because the loop below indexes both lists with the
        // same i.
        ASSERT_EQ(cats.size(), dog.size()) << rawValue(pose);
        for (std::size_t i = 0; i < cats.size(); ++i) {
            const CatRig& rig = cats[i];
            EXPECT_EQ(rig.gait, dog[i]);
            EXPECT_EQ(rig.bowl, CatRig::Bowl::none);
            EXPECT_EQ(rig.glyph, 0);
            EXPECT_FALSE(rig.crumbs);
            EXPECT_EQ(rig.dip, 0);
            EXPECT_FALSE(rig.mouthOpen);
            // The gait's wag decides between wave and up just for poses without a branch below.
            // Lying, run, sprint and exhausted replace the tail, so a wagging gait in a run still
            // expects flow.
            CatRig::Tail tail = rig.gait.tail == TailPose::wag ? CatRig::Tail::wave : CatRig::Tail::up;
            CatRig::Mode mode = CatRig::Mode::stand;
            CatRig::Eyes eyes = CatRig::Eyes::open;
            if (pose == DogPose::lying) {
                mode = CatRig::Mode::lying, tail = CatRig::Tail::wrap, eyes = CatRig::Eyes::closed;
            } else if (pose == DogPose::run || pose == DogPose::sprint) {
                tail = CatRig::Tail::flow;
            } else if (pose == DogPose::exhausted) {
                tail = CatRig::Tail::low, eyes = CatRig::Eyes::tired;
            }
            EXPECT_EQ(rig.mode, mode) << rawValue(pose) << i;
            EXPECT_EQ(rig.tail, tail) << rawValue(pose) << i;
            EXPECT_EQ(rig.eyes, eyes) << rawValue(pose) << i;
        }
    }
    EXPECT_EQ(CatRig::rigs(DogPose::lying).size(), 3u);
    EXPECT_EQ(CatRig::rigs(DogPose::exhausted).size(), 6u);
}

// The bowl scenes exist for hungry and eat; special has no rigs and gives nullopt, not an empty
// list. Frames are numbered 0 to 3 in list order and none of them sweats.
TEST(CatRig, ExtraMotionsAreFourFramesAtTheBowl) {
    EXPECT_FALSE(CatRig::rigs(ExtraMotion::special).has_value());
    for (ExtraMotion motion : {ExtraMotion::hungry, ExtraMotion::eat}) {
        const auto list = CatRig::rigs(motion);
        ASSERT_TRUE(list.has_value());
        ASSERT_EQ(list->size(), 4u);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ((*list)[i].gait.frame, i);
            EXPECT_FALSE((*list)[i].gait.sweat);
            EXPECT_NE((*list)[i].bowl, CatRig::Bowl::none);
        }
    }
    // The list is taken out of the optional by value, so it stays valid after the optional
    // returned by rigs is gone.
    const auto hungry = *CatRig::rigs(ExtraMotion::hungry);
    EXPECT_TRUE(hungry[2].mouthOpen);
    EXPECT_EQ(hungry[3].glyph, 2);
    EXPECT_EQ(hungry[1].dip, 1);
    const auto eat = *CatRig::rigs(ExtraMotion::eat);
    EXPECT_TRUE(eat[3].crumbs);
    EXPECT_EQ(eat[0].eyes, CatRig::Eyes::happy);
}

// Build sets length and height, chubby adds one row to the body (4 becomes 5, 5 becomes 6), and
// the leg traits change the leg length alone. Short legs give 2 even when silverBack, which alone
// gives 5, is present too.
TEST(CatPainter, GeometryFollowsBuildLegsAndTraits) {
    struct Case {
        const char* what;
        CatProfile profile;
        int len, legLen, bodyH;
    };
    const Case cases[] = {
        {"medium", cat(CatBuild::medium), 12, 4, 4},
        {"small", cat(CatBuild::small), 11, 4, 4},
        {"large", cat(CatBuild::large), 13, 4, 5},
        {"chubby medium", cat(CatBuild::medium, std::vector{CatTrait::chubby}), 12, 4, 5},
        {"chubby large", cat(CatBuild::large, std::vector{CatTrait::chubby}), 13, 4, 6},
        {"short legs win", cat(CatBuild::medium, std::vector{CatTrait::silverBack}, true), 12, 2, 4},
        {"silver back", cat(CatBuild::medium, std::vector{CatTrait::silverBack}), 12, 5, 4},
    };
    for (const Case& c : cases) {
        const CatPainter painter(c.profile);
        EXPECT_EQ(painter.len(), c.len) << c.what;
        EXPECT_EQ(painter.legLen(), c.legLen) << c.what;
        EXPECT_EQ(painter.bodyH(), c.bodyH) << c.what;
    }
    // There is one row entry per body row, so a chubby medium cat has 5. Row 0 is the back: its
    // rump value of 1 is gone by row 3, and the chest value of 1 appears on the last row.
    const auto rows = CatPainter(cat(CatBuild::medium, std::vector{CatTrait::chubby})).rows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].rump, 1);
    EXPECT_EQ(rows[3].rump, 0);
    EXPECT_EQ(rows[4].chest, 1);
}

// Asks tone() directly, without painting. The other three profiles are copies of the tabby, so a
// different answer for the same zone and cell comes from the coat or the trait that was changed.
TEST(CatPainter, TonesFollowTheCoat) {
    CatProfile tabby = cat(CatBuild::medium);
    // The stripe, ring and belly cases below hold for a tabby coat, so the test stops here if the
    // default cat ever gets another one.
    ASSERT_EQ(tabby.coat, CatCoat::tabby);
    CatProfile lynx = tabby;
    lynx.coat = CatCoat::solid;
    lynx.traits = std::vector{CatTrait::lynxTufts};
    CatProfile calico = tabby;
    calico.coat = CatCoat::calico;
    CatProfile tuxedo = tabby;
    tuxedo.coat = CatCoat::tuxedo;
    struct Case {
        const char* what;
        // A reference, so the profiles have to be locals that outlive the table.
        const CatProfile& profile;
        Zone zone;
        int x, y;
        CatTone tone;
    };
    // The coordinates are local to the zone, not grid columns, which is why -2 is a legal x. On
    // the tabby's back in row 0, x = 4 gets a stripe while x = -2 and x = 10 stay base, so both
    // ends of the striped stretch are covered. The same cell (4, 0) on the solid lynx is base
    // again.
    const Case cases[] = {
        {"tabby stripe", tabby, Zone::back, 4, 0, CatTone::sec},
        {"no stripe near the chest", tabby, Zone::back, 10, 0, CatTone::base},
        {"no stripe left of the rump", tabby, Zone::back, -2, 0, CatTone::base},
        {"tabby tip", tabby, Zone::tailTip, 0, 0, CatTone::sec},
        {"tabby belly", tabby, Zone::belly, 3, 3, CatTone::acc},
        {"tabby tail ring", tabby, Zone::tail, 0, 4, CatTone::sec},
        {"lynx tip", lynx, Zone::tailTip, 5, 5, CatTone::acc},
        {"lynx back", lynx, Zone::back, 4, 0, CatTone::base},
        {"calico patch", calico, Zone::back, 2, 1, CatTone::acc},
        {"calico second patch", calico, Zone::coat, 6, 1, CatTone::sec},
        {"calico far ear", calico, Zone::ear, 1, 0, CatTone::acc},
        {"tuxedo paw", tuxedo, Zone::paw, 0, 0, CatTone::sec},
        {"tuxedo leg", tuxedo, Zone::leg, 0, 1, CatTone::base},
    };
    for (const Case& c : cases) EXPECT_EQ(CatPainter(c.profile).tone(c.zone, c.x, c.y), c.tone) << c.what;
}

// The torso is 12 long from column 20, so it spans columns 20 to 31, and 4 high on rows 11 to 14.
// Legs of length 4 start on row 14 and reach 14 + 4 = 18. On row 14 the corner columns 20 and 31
// are outline, which rounds the belly at both ends.
TEST(CatPainter, AStandingMediumCatStandsOnTheGround) {
    const CatGrid grid = painted(cat(CatBuild::medium), CatRig{});
    const auto part = [&](int x, int y) { return grid.at(x, y).part; };
    EXPECT_EQ(part(20, 11), CatPart::tail);  // the tail's root stays a tail cell
    EXPECT_EQ(part(21, 11), CatPart::body);
    EXPECT_EQ(part(20, 12), CatPart::body);
    EXPECT_EQ(part(20, 13), CatPart::body);
    EXPECT_EQ(part(21, 14), CatPart::nearLeg);  // the hips are on the torso's last row
    EXPECT_EQ(part(30, 14), CatPart::body);
    EXPECT_EQ(part(31, 14), CatPart::outline);
    EXPECT_EQ(part(20, 14), CatPart::outline);
    EXPECT_EQ(part(33, 6), CatPart::head);  // head origin (27, 6): its top row starts at column 29
    EXPECT_EQ(part(33, 5), CatPart::outline);
    EXPECT_EQ(part(27, 8), CatPart::head);
    EXPECT_EQ(part(28, 4), CatPart::ear);  // the near ear stands two rows above the head
    // The whole of row 19 is scanned, since a leg one cell too long would otherwise go unseen in
    // columns the test does not name.
    for (int x = 0; x < 58; ++x) {
        EXPECT_NE(part(x, 19), CatPart::nearLeg);
        EXPECT_NE(part(x, 19), CatPart::farLeg);
    }
    EXPECT_EQ(part(21, 18), CatPart::nearLeg);
    EXPECT_EQ(part(29, 18), CatPart::nearLeg);
}

// The loaf widens to the left going down: its first body column is 22 on row 13, 21 on row 14 and
// 20 on row 15. The paws reach column 34, past the 13 columns of the large torso, and the tail
// lies along row 18.
TEST(CatPainter, ALargeLyingCatIsALoafWithItsPawsOut) {
    CatRig lying = CatRig::rigs(DogPose::lying)[0];
    // Fixes the breath so that the expected rows do not depend on the value the first lying rig
    // carries.
    lying.gait.breath = 0;
    const CatGrid grid = painted(cat(CatBuild::large), lying);
    const auto part = [&](int x, int y) { return grid.at(x, y).part; };
    EXPECT_EQ(part(22, 13), CatPart::body);
    EXPECT_NE(part(21, 13), CatPart::body);
    EXPECT_EQ(part(21, 14), CatPart::body);
    EXPECT_NE(part(20, 14), CatPart::body);
    EXPECT_EQ(part(20, 15), CatPart::body);
    for (int x : {32, 33, 34}) EXPECT_EQ(part(x, 18), CatPart::nearLeg) << x;
    EXPECT_EQ(part(19, 18), CatPart::tail);
    EXPECT_EQ(part(20, 18), CatPart::tail);
    EXPECT_EQ(grid.at(21, 17).ink, CatInk::line);  // the crease above the tail
    // Closed eyes: "e" and "g" cells are plain face, "i" cells are lines. Head origin (27, 10).
    EXPECT_EQ(grid.at(32, 13), (CatCell{CatPart::head, CatTone::base, CatInk::none}));
    // In head coordinates this is (32 - 27, 14 - 10) = (5, 4), directly below the plain face cell
    // (5, 3). Two neighbouring cells are needed to tell a closed eye from an open one.
    EXPECT_EQ(grid.at(32, 14).ink, CatInk::line);
}

// Calls leg() on empty grids, so whatever appears comes from the leg alone. The hip at (25, 14)
// with leg length 4 gives five rows, 14 to 18, and two columns, 25 and 26.
TEST(CatPainter, LegsRunFromHipToFootTwoCellsWide) {
    const CatPainter painter(cat(CatBuild::medium));
    CatGrid straight(58, 20);
    painter.leg(straight, 25, 14, {0, 0, 0}, CatPart::nearLeg);
    for (int y = 14; y <= 18; ++y) {
        // Two spare columns on either side are checked as well, so a near leg that leaned or
        // widened would fail.
        for (int x = 23; x <= 28; ++x) {
            const bool leg = x == 25 || x == 26;
            EXPECT_EQ(straight.at(x, y).part, leg ? CatPart::nearLeg : CatPart::none) << x << "," << y;
        }
    }
    // The foot has the base tone on this coat; a tuxedo's paw would have the secondary one.
    EXPECT_EQ(straight.at(25, 18).tone, CatTone::base);

    CatGrid lifted(58, 20);
    // The second number lifts the foot. A lift of 9 would put it on row 18 - 9 = 9, above the hip
    // on row 14, so the lift is limited and the leg still reaches row 15.
    painter.leg(lifted, 25, 14, {0, 9, 0}, CatPart::nearLeg);
    EXPECT_EQ(lifted.at(25, 15).part, CatPart::nearLeg);
    EXPECT_EQ(lifted.at(25, 16).part, CatPart::none);

    // Hips two columns apart would make one block from column 25 to 28. Column 26 has to end as
    // outline so that the two far legs can be told apart.
    CatGrid pair(58, 20);
    painter.leg(pair, 25, 14, {0, 0, 0}, CatPart::farLeg);
    painter.leg(pair, 27, 14, {0, 0, 0}, CatPart::farLeg);
    for (int y = 14; y <= 18; ++y) {
        EXPECT_EQ(pair.at(26, y).part, CatPart::outline) << y;
        EXPECT_EQ(pair.at(27, y).part, CatPart::farLeg) << y;
    }
}

// Paints each exhausted rig twice, with and without sweat, and compares cell by cell. A cell that
// differs must have been empty in the dry picture and must hold an effect in the other.
TEST(CatPainter, SweatDropsNeverCoverTheCat) {
    const CatProfile profile = CatProfile::defaultCat();
    int drops = 0;
    for (const CatRig& rig : CatRig::rigs(DogPose::exhausted)) {
        CatRig dry = rig;
        dry.gait.sweat = false;
        const CatGrid without = painted(profile, dry);
        const CatGrid with = painted(profile, rig);
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 58; ++x) {
                if (with.at(x, y) == without.at(x, y)) continue;
                ++drops;
                EXPECT_EQ(without.at(x, y).part, CatPart::none) << rig.gait.frame << " " << x << "," << y;
                EXPECT_EQ(with.at(x, y).part, CatPart::fx);
            }
        }
    }
    // Cells that are equal are skipped above, so without this count the test would pass when no
    // sweat is painted at all. It counts cells, not whole drops.
    EXPECT_GT(drops, 0);
}

// The gait's frame number selects the phase. The test finds the box around all zz cells and checks
// its width, 3, 3 and then 4, and its left edge at columns 36, 37 and 38.
TEST(CatPainter, SleepLettersGrowAndRiseWithThePhase) {
    const CatProfile profile = CatProfile::defaultCat();
    CatRig rig = CatRig::rigs(DogPose::lying)[0];
    for (int phase = 0; phase < 3; ++phase) {
        rig.gait.frame = phase;
        rig.gait.breath = 0;
        const CatGrid grid = painted(profile, rig);
        // The start values lie outside the grid, so the first zz cell replaces all four. If there
        // is none, bottom stays -1 and the assertion after the loops stops the test before the box
        // is used.
        int top = 99, bottom = -1, left = 99, right = -1;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 58; ++x) {
                if (grid.at(x, y).ink != CatInk::zz) continue;
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
        }
        ASSERT_GE(bottom, 0) << phase;
        EXPECT_EQ(right - left + 1, phase < 2 ? 3 : 4) << phase;
        EXPECT_EQ(left, 36 + phase) << phase;  // drifting right from head x + 10
        // The box is checked with a margin of one cell left, right and below, and upward to row 0.
        // In phase 2 that means columns 37 to 42. A letter touching the cat or its outline would
        // fail here.
        for (int x = left - 1; x <= right + 1; ++x) {
            for (int y = 0; y <= bottom + 1; ++y) {
                const CatPart part = grid.at(x, y).part;
                EXPECT_TRUE(part == CatPart::none || part == CatPart::fx) << phase << " " << x << "," << y;
            }
        }
    }
}

TEST(CatPainter, AQuestionMarkFloatsAboveTheLoweredHead) {
    const CatProfile profile = CatProfile::defaultCat();
    CatRig wondering;
    // Nothing else differs from the default rig, so the head's new row comes from the glyph. In
    // the standing test (33, 6) is head and (33, 5) outline; here both are one row higher.
    wondering.glyph = 1;
    const CatGrid grid = painted(profile, wondering);
    // Medium cat: head origin (27, 6) moves to (27, 5); the mark's top row is 3 above it.
    EXPECT_EQ(grid.at(33, 5).part, CatPart::head);
    EXPECT_EQ(grid.at(33, 4).part, CatPart::outline);
    // The head's top row is now 5, so the mark begins on row 5 - 3 = 2. Its arc covers columns 39
    // and 40 there and bends to column 41 on row 3.
    EXPECT_EQ(grid.at(39, 2).ink, CatInk::mark);
    EXPECT_EQ(grid.at(40, 2).ink, CatInk::mark);
    EXPECT_EQ(grid.at(41, 3).ink, CatInk::mark);

    wondering.glyph = 9;
    EXPECT_EQ(painted(profile, wondering).at(39, 0).ink, CatInk::mark);  // clamped at row 0
}

// The torso starts at column 20 and is 12 long, so its front is 20 + 12 = 32 and the bowl begins
// two columns further on. Four rows ending on 18 put the food on row 15.
TEST(CatPainter, TheBowlSitsOnTheGroundInFrontOfTheCat) {
    const auto eat = *CatRig::rigs(ExtraMotion::eat);
    const CatGrid grid = painted(CatProfile::defaultCat(), eat[0]);
    // front = 32, bowl at column 34; the full bowl has four rows, its last on row 18.
    EXPECT_EQ(grid.at(34, 18).part, CatPart::outline);  // ".bbbbb.": the bowl has an outline
    EXPECT_EQ(grid.at(35, 18), (CatCell{CatPart::prop, CatTone::base, CatInk::bowl}));
    EXPECT_EQ(grid.at(34, 16).ink, CatInk::bowlLight);
    EXPECT_EQ(grid.at(36, 15).ink, CatInk::foodDark);
    EXPECT_EQ(grid.at(35, 19).part, CatPart::outline);
    // One line cell somewhere over the bowl's seven columns is enough, so the test does not fix
    // where the muzzle touches the food.
    bool edge = false;
    for (int x = 34; x <= 40; ++x) edge = edge || grid.at(x, 14).ink == CatInk::line;
    EXPECT_TRUE(edge);  // where the head meets the food
}

}  // namespace
}  // namespace tessel
