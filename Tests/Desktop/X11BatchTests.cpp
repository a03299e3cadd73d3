#include "Desktop/X11.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using desktop::x11::Batch;

TEST(X11Batch, WorkWaitsForTheLastBatchAndWhatItAsksForInTurnRunsBeforeTheWrite) {
    EXPECT_FALSE(Batch::atEnd([] { FAIL() << "kept without a batch"; }));

    std::vector<std::string> done;
    {
        const Batch outer;
        std::optional<Batch> inner{std::in_place};
        EXPECT_TRUE(Batch::atEnd([&] {
            done.push_back("paint");
            // A paint that asks for more while the batch ends still goes out with this write.
            EXPECT_TRUE(Batch::atEnd([&] { done.push_back("late"); }));
        }));
        const Batch moved = std::move(*inner);
        inner.reset();
        EXPECT_TRUE(done.empty()) << "a moved-from batch ended the batch it held";
    }
    EXPECT_EQ(done, (std::vector<std::string>{"paint", "late"}));
    EXPECT_FALSE(Batch::atEnd([] {}));
}

TEST(X11Batch, LastQuestionsFollowAllTheWorkOfTheLastBatch) {
    EXPECT_FALSE(Batch::askLast([] { FAIL() << "kept without a batch"; }));

    std::vector<std::string> done;
    {
        const Batch outer;
        EXPECT_TRUE(Batch::askLast([&] { done.push_back("ask"); }));
        {
            const Batch inner;
            EXPECT_TRUE(Batch::atEnd([&] {
                done.push_back("paint");
                EXPECT_TRUE(Batch::atEnd([&] { done.push_back("late"); }));
            }));
        }
        EXPECT_TRUE(done.empty()) << "an inner batch ran the outer one's work";
    }
    // The question's answer says that everything sent before it is done, so it goes after the
    // paint and after what the paint asked for in turn.
    EXPECT_EQ(done, (std::vector<std::string>{"paint", "late", "ask"}));
}
