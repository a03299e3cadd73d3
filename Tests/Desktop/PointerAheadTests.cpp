#include "Desktop/PointerAhead.hpp"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Desktop/X11.hpp"

using desktop::Point;
using desktop::PointerAhead;

namespace {

// A server whose pointer is wherever the test puts it: each question is answered with the place
// the pointer had when it was asked.
struct FakeServer {
    Point pointer;
    unsigned next = 1;
    std::map<unsigned, Point> asked;
    std::set<unsigned> answered, forgotten, sentThisRead;
    std::vector<std::string> log;  // "ask N" and "answer N", in the order they came

    PointerAhead::Source source() {
        return {.ask =
                    [this] {
                        asked[next] = pointer;
                        sentThisRead.insert(next);
                        log.push_back("ask " + std::to_string(next));
                        return next++;
                    },
                .answer = [this](unsigned ticket) -> std::optional<Point> {
                    answered.insert(ticket);
                    log.push_back("answer " + std::to_string(ticket));
                    return asked.at(ticket);
                },
                .forget = [this](unsigned ticket) { forgotten.insert(ticket); }};
    }
};

}  // namespace

TEST(PointerAhead, ReadsTheQuestionOfTheReadBeforeAndAsksAnewAfterARest) {
    struct Read {
        double at;
        double pointerX;
        double seenX;
        bool waits;  // whether the answer read is to a question sent by this very read
    };
    const Read reads[] = {
        {0.000, 0, 0, true},    // nothing was asked yet
        {0.033, 10, 10, true},  // the first read came alone and asked nothing ahead
        {0.066, 20, 10, false}, {0.100, 30, 20, false},
        {1.000, 50, 50, true},  // after a rest the old answer is stale
        {1.033, 60, 60, true},  {1.066, 70, 60, false},
    };
    FakeServer server;
    {
        PointerAhead ahead(0.1, server.source());
        for (const Read& r : reads) {
            server.pointer = {r.pointerX, 7};
            server.sentThisRead.clear();
            const std::set<unsigned> before = server.answered;
            EXPECT_EQ(ahead.location(r.at), (Point{r.seenX, 7})) << "read at " << r.at;
            unsigned read = 0;
            for (unsigned t : server.answered)
                if (!before.contains(t)) read = t;
            EXPECT_EQ(server.sentThisRead.contains(read), r.waits) << "read at " << r.at;
        }
    }
    // Every question is answered or dropped, the stale one after the rest and the last at the end:
    // an answer never read stays queued in the connection for good.
    for (const auto& [ticket, place] : server.asked)
        EXPECT_TRUE(server.answered.contains(ticket) != server.forgotten.contains(ticket)) << "ticket " << ticket;
    EXPECT_EQ(server.forgotten.size(), 2u);
    EXPECT_EQ(server.asked.size(), 9u) << "a read after a rest asked ahead";
}

TEST(PointerAhead, UnderABatchTheNextQuestionGoesAfterTheFrame) {
    using desktop::x11::Batch;
    using Log = std::vector<std::string>;
    FakeServer server;
    {
        PointerAhead ahead(0.1, server.source());
        ahead.location(0);
        ahead.location(0.033);
        EXPECT_EQ(server.log, (Log{"ask 1", "answer 1", "ask 2", "ask 3", "answer 2"}));

        server.log.clear();
        {
            const Batch frame;
            ahead.location(0.066);
            Batch::atEnd([&] { server.log.push_back("paint"); });
            // A second read in the same frame finds no question sent yet and asks its own; the
            // frame still ends with one question.
            server.pointer = {5, 5};
            EXPECT_EQ(ahead.location(0.07), (Point{5, 5}));
        }
        EXPECT_EQ(server.log, (Log{"answer 3", "ask 4", "answer 4", "paint", "ask 5"}));

        server.log.clear();
        ahead.location(0.1);
        EXPECT_EQ(server.log, (Log{"ask 6", "answer 5"}));
    }
    {
        const Batch frame;
        PointerAhead gone(0.1, server.source());
        gone.location(1);
        gone.location(1.033);
        server.log.clear();
    }
    EXPECT_TRUE(server.log.empty()) << "a reader gone before the batch's end still asked";
    for (const auto& [ticket, place] : server.asked)
        EXPECT_TRUE(server.answered.contains(ticket) != server.forgotten.contains(ticket)) << "ticket " << ticket;
}
