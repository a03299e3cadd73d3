/*
 * Checks both directions of the framing: a message encoded behind a four-byte length, and a stream
 * of bytes cut back into messages. The expected prefixes are built here and not by the encoder, so
 * the reader's cases do not lean on it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "TabHost/NativeFrame.hpp"

namespace tabhost {
namespace {

// The length is copied in the machine's own byte order: on a little-endian machine header(7) is
// the bytes 7, 0, 0, 0.
std::string header(std::uint32_t length) {
    std::string bytes(sizeof length, '\0');
    std::memcpy(bytes.data(), &length, sizeof length);
    return bytes;
}

TEST(NativeFrame, EncodesUpToTheBrowsersLimit) {
    EXPECT_EQ(NativeFrame::encode(R"({"a":1})"), header(7) + R"({"a":1})");
    EXPECT_EQ(NativeFrame::encode(""), header(0));
    const std::string atLimit(NativeFrame::toBrowserLimit, 'x');
    ASSERT_TRUE(NativeFrame::encode(atLimit));
    EXPECT_EQ(NativeFrame::encode(atLimit)->size(), atLimit.size() + 4);
    EXPECT_FALSE(NativeFrame::encode(atLimit + "x")) << "a browser ends the port for a larger message";
}

TEST(NativeFrameReader, CutsTheStreamIntoMessages) {
    using Step = NativeFrameReader::Step;
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> messages;
        Step last;
        // Also true after a damaged length: the reader does not count itself as between frames
        // again.
        bool midFrame;
    };
    const Case cases[] = {
        {"one whole frame", {header(2) + "{}"}, {"{}"}, Step::more, false},
        {"a header in pieces", {header(2).substr(0, 3), header(2).substr(3) + "{}"}, {"{}"}, Step::more, false},
        {"a message in pieces", {header(7) + R"({"a")", ":1}"}, {R"({"a":1})"}, Step::more, false},
        {"two frames in one read", {header(2) + "{}" + header(3) + "[1]"}, {"{}", "[1]"}, Step::more, false},
        {"an empty message", {header(0)}, {""}, Step::more, false},
        {"a frame still arriving", {header(10) + "{}"}, {}, Step::more, true},
        {"a length at the limit waits for its bytes", {header(NativeFrame::fromBrowserLimit)}, {}, Step::more, true},
        {"a length over the limit", {header(NativeFrame::fromBrowserLimit + 1) + "{}"}, {}, Step::damaged, true},
        {"a damaged length after a good frame", {header(2) + "{}" + header(0xffffffff)}, {"{}"}, Step::damaged, true},
    };
    for (const auto& c : cases) {
        NativeFrameReader reader;
        std::vector<std::string> messages;
        Step step = Step::more;
        // One chunk may complete several frames or none, so next() is asked until it answers
        // something other than message. step keeps that last answer, which after the final chunk
        // is compared with the case's.
        for (const auto& chunk : c.chunks) {
            reader.feed(chunk);
            std::string message;
            while ((step = reader.next(message)) == Step::message) messages.push_back(message);
        }
        EXPECT_EQ(messages, c.messages) << c.name;
        EXPECT_EQ(step, c.last) << c.name;
        EXPECT_EQ(reader.midFrame(), c.midFrame) << c.name;
    }
}

}  // namespace
}  // namespace tabhost
