#include <gtest/gtest.h>

#include "Kettlemoor/Updates/Release/UpdateDecision.hpp"

using namespace kettlemoor;

namespace {

const std::string digest(64, 'a');

}  // namespace

TEST(UpdateVersions, CompareAsNumbersPieceByPiece) {
    using O = UpdateCheck::Order;
    struct Case {
        const char* a;
        const char* b;
        O order;
    };
    const Case cases[] = {
        {"3.10.0", "3.9.5", O::descending}, {"3.8", "3.8.0", O::same},       {"3.8.1", "3.8.2", O::ascending},
        {"2.x", "2.0", O::same},            {"3..8", "3.8", O::same},        {"", "0", O::same},
        {"10", "9.9.9", O::descending},     {"+4", "4", O::same},            {"1.99999999999999999999", "1", O::same},
    };
    for (const auto& c : cases) EXPECT_EQ(UpdateCheck::compare(c.a, c.b), c.order) << c.a << " vs " << c.b;
}

TEST(UpdateDecision, OffersOnlyAHigherBuildThatIsNotALowerVersion) {
    using Offer = UpdateCheck::Offer;
    struct Case {
        const char* what;
        std::int64_t build;
        const char* version;
        const char* minSystem;
        Offer offer;
    };
    // Running: 3.9.5, build 10, glibc 2.36.
    const Case cases[] = {
        {"same build, higher version", 10, "4.0", "", Offer::upToDate},
        {"lower build", 9, "4.0", "", Offer::upToDate},
        {"higher build, version by numbers", 11, "3.10.0", "", Offer::update},
        {"higher build, same version", 11, "3.9.5", "", Offer::update},
        {"higher build, lower version", 11, "3.9.4", "", Offer::upToDate},
        {"system new enough", 11, "4.0", "2.36", Offer::update},
        {"fourth piece ignored", 11, "4.0", "2.36.0.9", Offer::update},
        {"system too old", 11, "4.0", "2.37", Offer::systemTooOld},
        {"minSystem 99", 11, "4.0", "99", Offer::systemTooOld},
    };
    for (const auto& c : cases) {
        auto manifest = ReleaseManifest{c.version, c.build, "", digest, c.minSystem, ""};
        EXPECT_EQ(UpdateCheck::offer(manifest, "3.9.5", 10, "2.36"), c.offer) << c.what;
    }
}
