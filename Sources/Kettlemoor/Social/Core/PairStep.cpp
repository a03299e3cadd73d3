/*
 * Converts pairing steps to and from single-member JSON objects, where the member's name selects
 * the variant case. Encoding pairs name with the payload overload for the held case; decoding
 * picks the case by that name and reads its content. JSON exceptions become an empty result in
 * both directions.
 */
#include "Kettlemoor/Social/Core/PairStep.hpp"

#include <nlohmann/json.hpp>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Social/Core/SocialJson.hpp"
#include "Kettlemoor/Social/Meet/MeetLook.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

using nlohmann::json;
using namespace SocialJson;

json payload(const PairStep::Hello& step) {
    const PairHello& h = step.hello;
    // nlohmann reads a list of pairs that start with strings as an object, so {{"_0", x}} becomes
    // {"_0": x}.
    return {{"_0", {{"id", h.id}, {"nickname", h.nickname}, {"look", h.look}, {"pub", updatecrypto::encodeBase64(h.pub)}}}};
}
json payload(const PairStep::Reveal& step) { return {{"_0", updatecrypto::encodeBase64(step.pub)}}; }
json payload(const PairStep::Yes&) { return json::object(); }

const char* name(const PairStep::Payload& payload) {
    // Indexed by the variant's position, so the order must match Payload: Hello 0, Reveal 1, Yes
    // 2.
    constexpr const char* names[] = {"hello", "reveal", "yes"};
    return names[payload.index()];
}

PairHello pairHello(const json& value) {
    requireObject(value, "a hello");
    return PairHello{.id = text(member(value, "id")),
                     .nickname = text(member(value, "nickname")),
                     .look = member(value, "look").get<FriendLook>(),
                     .pub = bytes(member(value, "pub"))};
}

}  // namespace

std::optional<std::string> PairStep::encode() const {
    try {
        // The qualified name is needed because the member payload hides the free functions.
        const json object = {{name(payload), std::visit([](const auto& step) { return kettlemoor::payload(step); }, payload)}};
        return object.dump();
    } catch (const json::exception&) {
        return std::nullopt;  // a text that is not UTF-8
    }
}

std::optional<PairStep> PairStep::decode(std::string_view bytes) {
    const json top = tessel::jsondepth::parse(bytes).value;
    // An object with both "hello" and "yes" is refused, as the step would be ambiguous.
    if (!top.is_object() || top.size() != 1) return std::nullopt;
    const std::string& key = top.begin().key();
    const json& value = top.begin().value();
    if (!value.is_object()) return std::nullopt;
    try {
        if (key == "hello") return PairStep::Hello{pairHello(member(value, "_0"))};
        if (key == "reveal") return PairStep::Reveal{SocialJson::bytes(member(value, "_0"))};
        // The value must be an object, but its members are not looked at.
        if (key == "yes") return PairStep::Yes{};
    } catch (const json::exception&) {
    }
    // Reached by an unknown step name and by a JSON exception alike.
    return std::nullopt;
}

}  // namespace kettlemoor
