#include <gtest/gtest.h>

#include <filesystem>

#include "Kettlemoor/UI/Shots/SamplePhoto.hpp"
#include "Support/ScopedVariable.hpp"

namespace {

using testsupport::ScopedVariable;

// A user with no photo of their own gets the one the program ships, found wherever the program
// was started from; a photo named for the render is used as named.
TEST(SamplePhoto, IsTheNamedPhotoElseTheShippedOne) {
    const ScopedVariable resources("KETTLEMOOR_RESOURCES", BW_SOURCE_DIR "/Resources");
    const std::filesystem::path shipped = BW_SOURCE_DIR "/Resources/marlo.jpg";
    struct Case {
        const char* named;
        std::filesystem::path photo;
    };
    const Case cases[] = {
        {nullptr, shipped},
        {"", shipped},
        {"/tmp/their-dog.png", "/tmp/their-dog.png"},
    };
    for (const Case& c : cases) {
        const ScopedVariable named("QA_CHARACTER", c.named);
        EXPECT_EQ(kettlemoor::samplePhoto(), c.photo) << (c.named ? c.named : "(unset)");
    }
}

}  // namespace
