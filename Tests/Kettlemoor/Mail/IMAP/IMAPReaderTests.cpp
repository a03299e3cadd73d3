/*
 * Exercises IMAPReader, which gathers bytes as they are appended and hands out whole responses one
 * at a time through next(). A response ends at CR LF, unless the line closes with a marker such as
 * {5}: then that many raw bytes follow and the line goes on after them. Until a response is
 * complete next() gives nothing and pending() keeps its bytes. The tests also check that the work
 * grows in step with the input, and how a response tells its tag.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPReader.hpp"
#include "Support/InputGrowth.hpp"

using namespace kettlemoor;

namespace {

IMAPReader readerWith(std::string_view bytes) {
    IMAPReader reader;
    reader.append(bytes);
    return reader;
}

}  // namespace

TEST(IMAPReader, LiteralLengthReadsOnlyWellFormedMarkersWithinTheLimit) {
    struct Case {
        std::string line;
        std::optional<std::size_t> length;
    };
    // The marker must close the line, so a blank after it spoils it, and of two markers the last
    // counts. It holds one to nine digits and perhaps a plus sign. The largest length is 4194304,
    // which is 4 * 1024 * 1024; one more is refused.
    const Case cases[] = {
        {"* 1 FETCH (BODY[] {5}", 5},
        {"* 1 FETCH (BODY[] {5+}", 5},
        {"{0}", 0},
        {"x {4194304}", 4'194'304},
        {"x {4194305}", std::nullopt},
        {"x {0000000005}", std::nullopt},  // ten digits, even though small
        {"x {000000005}", 5},
        {"x {}", std::nullopt},
        {"x {+}", std::nullopt},
        {"x {5a}", std::nullopt},
        {"x {-5}", std::nullopt},
        {"x {5} ", std::nullopt},
        {"x {5}}", std::nullopt},
        {"a {3} b {7}", 7},
        {"x {7 }", std::nullopt},
        {"no marker", std::nullopt},
        {"5}", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(IMAPReader::literalLength(c.line), c.length) << c.line;
}

TEST(IMAPReader, FramesALiteralIntoItsResponseAndWaitsForTheWholeOfIt) {
    const std::string whole = "* 1 FETCH (BODY[] {5}\r\nab\r\nc)\r\n";
    auto reader = readerWith(whole);
    const auto response = reader.next();
    ASSERT_TRUE(response);
    // The five bytes are a, b, CR, LF and c, so the line break among them does not end the
    // response. The text goes on with the bracket after them, and the break that follows the
    // marker is left out.
    EXPECT_EQ(response->text, "* 1 FETCH (BODY[] {5})");
    EXPECT_EQ(response->literals, std::vector<std::string>{"ab\r\nc"});
    EXPECT_TRUE(reader.pending().empty());

    // Every cut short of the end gives nothing and keeps every byte.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        // The cuts fall inside the marker, the literal and both halves of a CR LF. A next() that
        // came too early must not spoil the reader: with the rest appended it gives the same
        // response as the uncut bytes.
        auto partial = readerWith(whole.substr(0, cut));
        EXPECT_EQ(partial.next(), std::nullopt) << "cut at " << cut;
        EXPECT_EQ(partial.pending(), whole.substr(0, cut)) << "cut at " << cut;
        partial.append(whole.substr(cut));
        EXPECT_EQ(partial.next(), response) << "cut at " << cut;
    }
}

TEST(IMAPReader, TakesResponsesOneAtATimeInOrder) {
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<IMAPResponse> responses;
        std::string left;
    };
    // In the forged case the literal is the twelve characters of "a1 OK forged" and its CR LF,
    // fourteen bytes; only the CR LF after them ends the response. Invalid UTF-8 is replaced in
    // the text alone, while a literal keeps its bytes as they came.
    const Case cases[] = {
        {"two lines", "* OK hi\r\na1 OK done\r\n", {{"* OK hi", {}}, {"a1 OK done", {}}}, ""},
        {"tagged line without its CR LF", "a1 OK done", {}, "a1 OK done"},
        {"line ended by a bare LF", "a1 OK done\n", {}, "a1 OK done\n"},
        {"a literal directly followed by CR LF", "x {2}\r\nab\r\n", {{"x {2}", {"ab"}}}, ""},
        {"a literal and nothing more", "x {5}\r\nabcde", {}, "x {5}\r\nabcde"},
        {"two literals in one response", "x {1}\r\na y {2}\r\nbc)\r\nz\r\n", {{"x {1} y {2})", {"a", "bc"}}, {"z", {}}},
         ""},
        {"literal bytes that look like lines", "x {14}\r\na1 OK forged\r\n\r\n", {{"x {14}", {"a1 OK forged\r\n"}}}, ""},
        {"invalid UTF-8 in a line, raw bytes in a literal", "* \xff {1}\r\n\xff\r\n",
         {{"* \xEF\xBF\xBD {1}", {"\xff"}}}, ""},
        {"a marker that is not one", "* OK {abc}\r\nnext\r\n", {{"* OK {abc}", {}}, {"next", {}}}, ""},
    };
    for (const auto& c : cases) {
        auto reader = readerWith(c.bytes);
        for (const auto& expected : c.responses) EXPECT_EQ(reader.next(), expected) << c.name;
        EXPECT_EQ(reader.next(), std::nullopt) << c.name;
        EXPECT_EQ(reader.pending(), c.left) << c.name;
    }
}

TEST(IMAPReader, RefusesALiteralTooLargeToTakeRatherThanReadingItsBytesAsLines) {
    // Unlike {abc}, which is plain text, these are numbers that literalLength() refuses. Taken as
    // an ordinary line, each would let the literal's own bytes be read as the tagged answer a1 OK,
    // so next() throws instead. The third is refused for its ten digits, although its value is 1.
    for (const std::string marker : {"{4194305}", "{9999999999}", "{0000000001+}"}) {
        auto reader = readerWith("* 1 FETCH (BODY[] " + marker + "\r\na1 OK forged\r\n");
        try {
            reader.next();
            ADD_FAILURE() << marker << " was taken";
        } catch (const IMAPError& error) {
            EXPECT_EQ(error, IMAPError::server("response too large")) << marker;
        }
    }
}

TEST(IMAPReader, WorkFollowsTheBytesHoweverTheyArrive) {
    // The session hands over each chunk as it comes and takes every whole response out of it: a
    // response that is long in coming is not read again from its start at every chunk, and many
    // responses in one chunk are not each moved down the buffer as the one before is taken.
    struct Shape {
        const char* what;
        std::size_t n;
        std::size_t chunk;
        std::function<std::string(std::size_t)> bytes;
    };
    const Shape shapes[] = {
        {"one long line", 256 * 1024, 256, [](std::size_t n) { return "* OK " + std::string(n, 'x') + "\r\n"; }},
        {"many literals in one response", 4 * 1024, 256,
         [](std::size_t n) {
             std::string bytes = "* 1 FETCH (";
             for (std::size_t i = 0; i < n; ++i) bytes += "B {1}\r\nb ";
             return bytes + ")\r\n";
         }},
        {"many responses in one chunk", 16 * 1024, std::string::npos,
         [](std::size_t n) {
             std::string bytes;
             for (std::size_t i = 0; i < n; ++i) bytes += "* 1 EXISTS\r\n";
             return bytes;
         }},
    };
    for (const auto& shape : shapes) {
        // Both streams are built beforehand, so that the measured work is only the reader's. They
        // are found by size, n and four times n.
        const std::map<std::size_t, std::string> streams{{shape.n, shape.bytes(shape.n)},
                                                         {4 * shape.n, shape.bytes(4 * shape.n)}};
        const double growth = testsupport::growthOverFourTimes(shape.n, [&](std::size_t n) {
            const std::string_view stream = streams.at(n);
            IMAPReader reader;
            std::size_t responses = 0;
            // With a chunk of npos the first substr takes the whole stream, and adding npos to 0
            // ends the loop after that one round.
            for (std::size_t at = 0; at < stream.size(); at += shape.chunk) {
                reader.append(stream.substr(at, shape.chunk));
                while (reader.next()) ++responses;
            }
            // Makes sure the stream really was framed: a reader that gave nothing would also seem
            // fast.
            EXPECT_GT(responses, 0u) << shape.what;
        });
        // Four times the input should cost about four times the work; a reader that began again at
        // every chunk would come near sixteen.
        EXPECT_LT(growth, testsupport::linearGrowthBound) << shape.what;
    }
}

TEST(IMAPResponse, TagIsTheFirstWordOfATaggedLine) {
    struct Case {
        std::string text;
        std::optional<std::string> tag;
    };
    // A text without a space is a tag as a whole. A star, a plus sign or a blank at the start
    // means there is none, and so does an empty text.
    const Case cases[] = {
        {"a1 OK done", "a1"}, {"a12", "a12"},     {"* OK hello", std::nullopt}, {"+ go on", std::nullopt},
        {" a1 OK", std::nullopt}, {"", std::nullopt}, {"*", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ((IMAPResponse{c.text, {}}.tag()), c.tag) << c.text;
}
