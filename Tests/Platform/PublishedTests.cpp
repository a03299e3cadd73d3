/*
 * Both callbacks read the value while their signal runs, so the recorded events show the old text
 * before an assignment and the new one after it, even where the two are equal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Published.hpp"

TEST(Published, AnnouncesBeforeEveryAssignmentAlsoWhenUnchangedAndReportsAfter) {
    platform::Published<std::string> name{"보리"};
    std::vector<std::string> events;
    auto before = name.willChange.connect([&] { events.push_back("will:" + name.get()); });
    auto after = name.didChange.connect([&] { events.push_back("did:" + name.get()); });

    name.set("콩이");
    name.set("콩이");
    EXPECT_EQ(events, (std::vector<std::string>{"will:보리", "did:콩이", "will:콩이", "did:콩이"}));
    EXPECT_EQ(name.get(), "콩이");
}
