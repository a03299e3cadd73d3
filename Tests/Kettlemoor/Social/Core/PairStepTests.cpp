/*
 * Checks the JSON form of the pairing steps: hello, reveal and yes. The first test encodes each
 * step, compares it with the expected JSON and decodes it again; the second feeds decode with
 * bodies that are almost right and expects a step only where exactly one known member is readable.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Core/PairStep.hpp"

using namespace kettlemoor;
using nlohmann::json;

namespace {

const std::string kPub(32, '\x7f');
// Three bytes 7f 7f 7f give "f39/". 32 bytes make ten such groups and leave two bytes, which give
// "f38=", 44 characters in all.
const std::string kPubBase64 = "f39/f39/f39/f39/f39/f39/f39/f39/f39/f39/f38=";

PairHello hello() {
    FriendLook look;
    look.character = tessel::SpriteCharacter::cat;
    look.id = "tabby";
    return PairHello{.id = "joiner-id", .nickname = "보리", .look = look, .pub = kPub};
}

}  // namespace

TEST(PairStep, StepsAreWrittenAsOneMemberAndReadBack) {
    struct Case { PairStep step; json wire; };
    const Case cases[] = {
        {PairStep::hello(hello()),
         {{"hello",
           {{"_0", {{"id", "joiner-id"}, {"nickname", "보리"}, {"look", {{"character", "cat"}, {"id", "tabby"}}},
                    {"pub", kPubBase64}}}}}}},
        {PairStep::reveal(kPub), {{"reveal", {{"_0", kPubBase64}}}}},
        {PairStep::yes(), {{"yes", json::object()}}},
    };
    for (const auto& c : cases) {
        const auto encoded = c.step.encode();
        ASSERT_TRUE(encoded);
        // Comparing parsed values keeps member order and spacing out of the test.
        EXPECT_EQ(json::parse(*encoded), c.wire) << *encoded;
        EXPECT_EQ(PairStep::decode(*encoded), c.step) << *encoded;
    }
}

TEST(PairStep, AnythingButExactlyOneReadableStepFails) {
    // The complete inner object of a hello; the cases wrap it in "hello" and "_0" themselves.
    const std::string helloBody = R"({"id":"a","nickname":"b","look":{"character":"dog"},"pub":")" + kPubBase64 + "\"}";
    struct Case { const char* what; std::string body; bool reads; };
    // Extra members inside yes are ignored, but a second member beside a step fails even if it is
    // unknown. Decoding does not check the length of pub, so "YWJj", three bytes, still reads; the
    // node refuses such a hello later.
    const Case cases[] = {
        {"hello", R"({"hello":{"_0":)" + helloBody + "}}", true},
        {"a pub of another length still reads", R"({"hello":{"_0":{"id":"a","nickname":"b","look":{"character":"dog"},"pub":"YWJj"}}})", true},
        {"yes with extra members", R"({"yes":{"x":1}})", true},
        {"hello and yes", R"({"hello":{"_0":)" + helloBody + R"(},"yes":{}})", false},
        {"yes beside an unknown member", R"({"yes":{},"later":{}})", false},
        {"the empty object", "{}", false},
        {"an unknown step", R"({"no":{}})", false},
        {"Yes with a capital", R"({"Yes":{}})", false},
        {"yes null", R"({"yes":null})", false},
        {"hello without pub", R"({"hello":{"_0":{"id":"a","nickname":"b","look":{"character":"dog"}}}})", false},
        {"hello with a look of no kind", R"({"hello":{"_0":{"id":"a","nickname":"b","look":{"character":"x"},"pub":""}}})", false},
        {"hello whose pub is not Base64", R"({"hello":{"_0":{"id":"a","nickname":"b","look":{"character":"dog"},"pub":"***"}}})", false},
        {"hello whose id is a number", R"({"hello":{"_0":{"id":1,"nickname":"b","look":{"character":"dog"},"pub":""}}})", false},
        {"reveal without _0", R"({"reveal":{}})", false},
        {"reveal a number", R"({"reveal":{"_0":32}})", false},
        {"reveal unpadded", R"({"reveal":{"_0":"YQ"}})", false},
        {"an array", R"([{"yes":{}}])", false},
        {"not JSON", "yes", false},
        {"an empty body", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PairStep::decode(c.body).has_value(), c.reads) << c.what;
}
