/*
 * Checks the verdicts and report lines of the social QA run: a doodle that shows and goes, a voice
 * talk, the ways a talk ends, and a received photo. The doodle check is a function polled over
 * time, so it runs on a manual clock, and its lines are captured as they are printed. The talk and
 * photo checks judge finished records that small helpers build, and return a verdict together with
 * its line. Most cases sit on either side of a limit, so moving a limit means moving its neighbors
 * here.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <optional>

#include "Kettlemoor/App/SocialQA/SocialQAChecks.hpp"
#include "Kettlemoor/App/SocialQA/SocialQALines.hpp"
#include "Platform/Clock.hpp"
#include "SocialQALinesFixture.hpp"

using namespace kettlemoor;

namespace {

// A doodle that arrives at once and whose panel shows for `shownFor` seconds (none: never).
struct DoodleRun {
    std::optional<double> shownFor;
    bool quiet = false;
};

// An empty verdict means that the check never came to a decision.
struct DoodleOutcome {
    std::optional<bool> verdict;
    std::vector<std::string> printed;
};

// Polls the check as the QA run would, once before the doodle arrives and then every quarter of a
// second. The clock does not move between start and the arrival, so shownFor counts from both.
DoodleOutcome runDoodle(const DoodleRun& run) {
    CapturedQALines printed;
    platform::ManualClock clock;
    const double start = clock.uptime();
    bool arrived = false;
    const auto check = SocialQAChecks::shownThenGone(
        [&] { return arrived; },
        {.shown = [&] { return run.shownFor && clock.uptime() - start < *run.shownFor; },
         .quiet = [&] { return run.quiet; }},
        clock);
    EXPECT_EQ(check(), std::nullopt) << "nothing is decided before the doodle arrives";
    arrived = true;
    std::optional<bool> verdict;
    // At most 100 polls, 25 s of manual time, so a check that never decides ends with an empty
    // verdict instead of a hang.
    for (int tick = 0; tick < 100 && !verdict; ++tick) {
        verdict = check();
        clock.advance(0.25);  // exact in binary, so the shown times print exactly
    }
    return {verdict, printed.lines};
}

}  // namespace

TEST(SocialQAChecks, DoodleMustShowAtOnceAndGoAwayAfterFiveSeconds) {
    struct Case {
        DoodleRun run;
        DoodleOutcome expected;
    };
    // Passing times run from 4.5 to 5.5 s, both included; a quarter second outside either end
    // fails. With 5.5 the panel is last seen at 5.25 and first gone at the 5.50 poll, which is the
    // time printed. A panel that never shows fails in quiet times too, but the line then gives the
    // reason.
    const std::vector<Case> cases{
        {{.shownFor = 5.5, .quiet = false}, {true, {"doodle shown 5.50s"}}},
        {{.shownFor = 4.25, .quiet = false}, {false, {"doodle shown 4.25s"}}},
        {{.shownFor = 4.5, .quiet = false}, {true, {"doodle shown 4.50s"}}},
        {{.shownFor = 5.75, .quiet = false}, {false, {"doodle shown 5.75s"}}},
        {{.shownFor = std::nullopt, .quiet = false}, {false, {"doodle not shown"}}},
        {{.shownFor = std::nullopt, .quiet = true}, {false, {"doodle not shown (call or recording)"}}},
    };
    for (const auto& c : cases) {
        const auto outcome = runDoodle(c.run);
        SCOPED_TRACE(c.expected.printed.front());
        EXPECT_EQ(outcome.verdict, c.expected.verdict);
        EXPECT_EQ(outcome.printed, c.expected.printed);
    }
}

TEST(SocialQALines, ListsAndNumbersPrintInTheirFixedForms) {
    EXPECT_EQ(SocialQALines::list({}), "[]");
    EXPECT_EQ(SocialQALines::list({"friends", "quiet"}), R"(["friends", "quiet"])");
    EXPECT_EQ(SocialQALines::format("silence gap %.2fs", 5.0), "silence gap 5.00s");
    EXPECT_EQ(SocialQALines::flag(false), "false");
}

namespace {

// A talk of `frames` packets in order from number 1, each arriving `latency` seconds late, all
// played, none late, ended `length` seconds after it began.
SocialQAVoice talk(std::int64_t frames, double latency, double length) {
    // The start is an arbitrary point on the clock; the end is set from it, so the length is what
    // counts.
    SocialQAVoice v{.t0 = 1000};
    v.first = 1;
    v.last = static_cast<std::uint32_t>(frames);
    v.frames = frames;
    v.played = frames;
    // One latency for all packets makes the average, p95 and maximum equal, so a case can move p95
    // directly.
    v.latency.assign(static_cast<std::size_t>(frames), latency);
    v.ended = v.t0 + length;
    return v;
}

// Takes the talk by value, so the case changes a copy and whole stays as it was for the cases
// after it.
template <class Change>
SocialQAVoice changed(SocialQAVoice v, Change change) {
    change(v);
    return v;
}

}  // namespace

TEST(SocialQAChecks, AHeardTalkPassesOnlyWhenWholeInOrderOnTimeAndThirtySecondsLong) {
    const auto whole = talk(1500, 0.2, 30.4);
    struct Case {
        const char* name;
        SocialQAVoice talk;
        bool passed;
    };
    // The packet count passes from 1425, 95 % of the 1500 expected, up to 1502. Three unplayed
    // packets are forgiven, but a single late or misordered one is not. For p95 the sorted entries
    // count from zero: with 74 slow packets entries 0 to 1425 are still at 0.2 s, while with 75
    // entry 1425 is the first at 2 s.
    const std::vector<Case> cases{
        {"1500 packets, p95 0.2 s, 30.4 s", whole, true},
        {"1425 packets", talk(1425, 0.2, 30.4), true},
        {"1424 packets", talk(1424, 0.2, 30.4), false},
        {"1502 packets", talk(1502, 0.2, 30.4), true},
        {"1503 packets", talk(1503, 0.2, 30.4), false},
        {"three unplayed", changed(whole, [](auto& v) { v.played -= 3; }), true},
        {"four unplayed", changed(whole, [](auto& v) { v.played -= 4; }), false},
        {"one played late", changed(whole, [](auto& v) { v.playedLate = 1; }), false},
        {"one out of order", changed(whole, [](auto& v) { v.outOfOrder = 1; }), false},
        {"a talk of 31.4 s", talk(1500, 0.2, 31.4), true},
        {"a talk of 31.5 s", talk(1500, 0.2, 31.5), false},
        {"a talk of 28.5 s", talk(1500, 0.2, 28.5), false},
        {"p95 at 0.25 s", talk(1500, 0.25, 30), false},
        // Under 5 % of the packets may come as late as they like: p95 is entry 1425 of 1500 sorted.
        {"the slowest 74 late", changed(whole, [](auto& v) { std::fill_n(v.latency.begin(), 74, 2.0); }), true},
        {"the slowest 75 late", changed(whole, [](auto& v) { std::fill_n(v.latency.begin(), 75, 2.0); }), false},
    };
    for (const auto& c : cases) {
        CapturedQALines printed;
        EXPECT_EQ(SocialQAChecks::heardTalk(c.talk).passed, c.passed) << c.name;
    }
}

TEST(SocialQAChecks, AHeardTalkPrintsItsCountsLengthAndLatencies) {
    auto heard = talk(4, 0, 30.25);
    // Out of order on purpose, since the percentile needs sorted values. The average is (40 + 10 +
    // 20 + 30) / 4 = 25 ms, and with four entries p95 falls on the largest, 40 ms.
    heard.latency = {0.040, 0.010, 0.020, 0.030};
    heard.played = 3;
    EXPECT_EQ(SocialQAChecks::heardTalk(heard).line,
              "voice frames=4/1500 outOfOrder=0 played=3 playedAfter30s=0 talk=30.25s latency avg=25ms p95=40ms "
              "max=40ms");
    // A talk without packets has no latencies to average or sort; the figures must print as 0. Its
    // length still comes from the start and end, 5.5 - 5 = 0.50 s.
    const SocialQAVoice nothing{.t0 = 5, .ended = 5.5};
    EXPECT_EQ(SocialQAChecks::heardTalk(nothing).line,
              "voice frames=0/1500 outOfOrder=0 played=0 playedAfter30s=0 talk=0.50s latency avg=0ms p95=0ms max=0ms");
    EXPECT_FALSE(SocialQAChecks::heardTalk(nothing).passed);
}

TEST(SocialQAChecks, TheTalksCutAndTheFriendsSilenceHaveTheirWindows) {
    struct Case {
        double seconds;
        bool cutAtLimit;
        bool endedBySilence;
    };
    // Silence ends a talk from 5.0 s up to but not including 6.5 s. The cut at the limit lies
    // strictly between 29.0 and 31.0 s, so both of those ends fail. The windows do not meet, so no
    // length counts as both.
    const Case cases[] = {
        {0.0, false, false},  {4.99, false, false}, {5.0, false, true},   {6.49, false, true},
        {6.5, false, false},  {29.0, false, false}, {29.01, true, false}, {30.4, true, false},
        {30.99, true, false}, {31.0, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SocialQAChecks::cutAtLimit(c.seconds), c.cutAtLimit) << c.seconds << " s";
        EXPECT_EQ(SocialQAChecks::endedBySilence(c.seconds), c.endedBySilence) << c.seconds << " s";
    }
}

namespace {

// Encodes a real picture in memory, because the check must be able to load the bytes as an image.
std::string jpeg(int side) {
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes.toStdString();
}

// An empty full stands for a photo of which just the thumbnail is there.
SocialChat::Entry photoLine(bool mine, std::string thumb, std::optional<std::string> full) {
    return {.id = "P", .mine = mine, .text = "", .note = false, .photo = ChatPhoto{std::move(thumb), std::move(full)}};
}

}  // namespace

TEST(SocialQAChecks, TheFriendsNewestPhotoPassesWhenItsFullPictureAndThumbnailLoad) {
    const std::string thumb = jpeg(8), full = jpeg(40);
    const SocialChat::Entry text{.id = "T", .mine = false, .text = "안녕", .note = false, .photo = std::nullopt};
    struct Case {
        const char* name;
        std::vector<SocialChat::Entry> lines;
        std::optional<std::string> line;
        bool passed;
    };
    // The lines run from oldest to newest. Text after a photo is passed over, but a newer photo
    // from the friend replaces an older one, so the broken one fails the last case although a
    // whole one came before. The sizes printed are byte counts: "broken" gives 6 and "not a
    // picture" 13.
    const Case cases[] = {
        {"nothing yet", {text}, std::nullopt, false},
        {"only an own photo", {text, photoLine(true, thumb, full)}, std::nullopt, false},
        {"whole", {photoLine(false, thumb, full), text},
         "photo in full=" + std::to_string(full.size()) + " thumb=" + std::to_string(thumb.size()), true},
        {"without its full picture", {photoLine(false, thumb, std::nullopt)},
         "photo in full=0 thumb=" + std::to_string(thumb.size()), false},
        {"a thumbnail that is no image", {photoLine(false, "not a picture", full)},
         "photo in full=" + std::to_string(full.size()) + " thumb=13", false},
        {"the newest counts", {photoLine(false, thumb, full), photoLine(false, thumb, "broken")},
         "photo in full=6 thumb=" + std::to_string(thumb.size()), false},
    };
    for (const auto& c : cases) {
        const auto photo = SocialQAChecks::receivedPhoto(c.lines);
        ASSERT_EQ(photo.has_value(), c.line.has_value()) << c.name;
        // No result means that no photo from the friend has come yet, which is not the same as a
        // failed one.
        if (!photo) continue;
        EXPECT_EQ(photo->line, *c.line) << c.name;
        EXPECT_EQ(photo->passed, c.passed) << c.name;
    }
}
