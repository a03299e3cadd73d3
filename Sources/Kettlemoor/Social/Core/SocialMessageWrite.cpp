/*
 * Turns a SocialMessage into JSON text. encode has the variant's active alternative choose a
 * payload overload, then wraps the result in an object whose one key is the message's name. Values
 * without a field name go under "_0". Failures travel as json exceptions and leave encode as an
 * empty optional.
 */
#include <nlohmann/json.hpp>

#include "Platform/Crypto/SelfUpdateCrypto.hpp"
#include "Kettlemoor/Social/Core/SocialJson.hpp"
#include "Kettlemoor/Social/Core/SocialMessage.hpp"
#include "Kettlemoor/Social/Core/SocialRecords.hpp"

namespace kettlemoor {
namespace {

using Message = SocialMessage;
using nlohmann::json;

json unnamed(json value) { return {{"_0", std::move(value)}}; }

json payload(const Message::Hello& m) {
    return {{"nickname", m.nickname}, {"look", m.look}, {"status", m.status}, {"version", m.version}};
}
json payload(const Message::Look& m) { return unnamed(m.look); }
json payload(const Message::Status& m) { return unnamed(m.status); }
json payload(const Message::Chat& m) {
    json value = unnamed(m.text);
    // A chat without an id gets no "id" key at all, not a null one: {"_0": "hi"}.
    if (m.id) value["id"] = *m.id;
    return value;
}
json payload(const Message::Invite& m) { return {{"_0", m.game}, {"seed", m.seed}}; }
json payload(const Message::InviteAnswer& m) { return {{"accept", m.accept}}; }
json payload(const Message::Play& m) { return unnamed(m.state); }
json payload(const Message::StarTaken& m) { return unnamed(m.star); }
json payload(const Message::Voice& m) { return {{"seq", m.seq}, {"pcm", updatecrypto::encodeBase64(m.pcm)}}; }
json payload(const Message::RemoteAnswer& m) { return {{"accept", m.accept}, {"screenSharingOn", m.screenSharingOn}}; }
json payload(const Message::Emote& m) { return unnamed(m.emote); }
json payload(const Message::Note& m) { return unnamed(m.note); }
json payload(const Message::Doodle& m) { return unnamed(m.doodle); }
json payload(const Message::Draw& m) {
    // The share encodes itself to text, which is parsed again so that it nests as JSON and not as
    // one quoted string.
    const auto share = m.share.encoded();
    // Thrown as a json exception so that the catch in encode turns it into nullopt.
    if (!share) throw json::type_error::create(316, "a draw text is not UTF-8", nullptr);
    return unnamed(json::parse(*share));
}
json payload(const Message::Hit& m) { return {{"item", m.item}}; }
json payload(const Message::Ko& m) { return {{"seconds", m.seconds}}; }
json payload(const Message::Photo& m) { return unnamed(json(m.part.json())); }
json payload(const Message::ChatSeen& m) { return unnamed(m.id); }

// Serves the alternatives without fields. The constraint keeps a type that has fields but no
// overload from silently becoming {}.
template <class Empty>
    requires std::is_empty_v<Empty>
json payload(const Empty&) {
    return json::object();
}

}  // namespace

std::optional<std::string> SocialMessage::encode() const {
    try {
        // Inside this member, a plain payload names the variant itself, hence the qualified call.
        const json object = {{std::string(name()), std::visit([](const auto& value) { return kettlemoor::payload(value); }, payload)}};
        return object.dump();
    } catch (const json::exception&) {
        return std::nullopt;  // a PlayNetState number that is not finite, or a text that is not UTF-8
    }
}

}  // namespace kettlemoor
