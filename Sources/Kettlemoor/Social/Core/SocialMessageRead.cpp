/*
 * Turns the bytes of one frame into a SocialMessage or a described failure. decode checks the
 * outer shape and finds the one member named like a case, then readCase builds that case from the
 * payload. The strict readers throw on a bad value, and decode catches this and returns it as a
 * failure, so a message is read whole or not at all.
 */
#include <nlohmann/json.hpp>

#include "Kettlemoor/Social/Core/SocialJson.hpp"
#include "Kettlemoor/Social/Core/SocialMessage.hpp"
#include "Kettlemoor/Social/Core/SocialRecords.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

using Message = SocialMessage;
using Kind = SocialMessage::Kind;
using nlohmann::json;
using namespace SocialJson;

const json& unnamed(const json& payload) { return member(payload, "_0"); }

[[noreturn]] void unreadable(const json& value, const char* what) {
    throw json::type_error::create(302, std::string("not a valid ") + what, &value);
}

// DrawShare reads text, not a tree, so the value is written out again and parsed a second time.
DrawShare drawShare(const json& value) {
    requireObject(value, "a draw");
    auto share = DrawShare::decode(value.dump());
    if (!share) unreadable(value, "draw");
    return std::move(*share);
}

PhotoPart photoPart(const json& value) {
    auto part = PhotoPart::fromJSON(value);
    if (!part) unreadable(value, "photo part");
    return std::move(*part);
}

// Looks only at the members a case needs: extra ones are ignored, and {"playEnd": {"x": 1}} still
// reads as PlayEnd.
Message readCase(Kind kind, const json& p) {
    switch (kind) {
    case Kind::hello:
        return Message::Hello{.nickname = text(member(p, "nickname")),
                              .look = member(p, "look").get<FriendLook>(),
                              .status = member(p, "status").get<OfficeStatus>(),
                              .version = int64(member(p, "version"))};
    case Kind::look: return Message::Look{unnamed(p).get<FriendLook>()};
    case Kind::status: return Message::Status{unnamed(p).get<OfficeStatus>()};
    case Kind::chat: {
        // A missing or null id means none, but an id of another type fails the whole message.
        const json* id = optionalMember(p, "id");
        return Message::Chat{.text = text(unnamed(p)), .id = id ? std::optional(text(*id)) : std::nullopt};
    }
    case Kind::invite: return Message::Invite{.game = unnamed(p).get<NetGame>(), .seed = uint64(member(p, "seed"))};
    case Kind::inviteAnswer: return Message::InviteAnswer{boolean(member(p, "accept"))};
    case Kind::play: return Message::Play{unnamed(p).get<PlayNetState>()};
    case Kind::starTaken: return Message::StarTaken{int64(unnamed(p))};
    case Kind::playEnd: return Message::PlayEnd{};
    case Kind::voice: return Message::Voice{.seq = uint32(member(p, "seq")), .pcm = bytes(member(p, "pcm"))};
    case Kind::voiceEnd: return Message::VoiceEnd{};
    case Kind::remoteAsk: return Message::RemoteAsk{};
    case Kind::remoteAnswer:
        return Message::RemoteAnswer{.accept = boolean(member(p, "accept")),
                                     .screenSharingOn = boolean(member(p, "screenSharingOn"))};
    case Kind::bye: return Message::Bye{};
    case Kind::emote: return Message::Emote{unnamed(p).get<EmoteKind>()};
    case Kind::note: return Message::Note{unnamed(p).get<FriendNote>()};
    case Kind::doodle: return Message::Doodle{unnamed(p).get<kettlemoor::Doodle>()};
    case Kind::draw: return Message::Draw{drawShare(unnamed(p))};
    case Kind::hit: return Message::Hit{int64(member(p, "item"))};
    case Kind::ko: return Message::Ko{int64(member(p, "seconds"))};
    case Kind::photo: return Message::Photo{photoPart(unnamed(p))};
    case Kind::chatSeen: return Message::ChatSeen{text(unnamed(p))};
    }
    // Not reached for a kind from kindNamed; it keeps the function from ending without a value.
    unreadable(p, "message case");
}

SocialMessage::Decoded failure(std::string error, bool keepsLink) {
    return {.message = std::nullopt, .error = std::move(error), .keepsLink = keepsLink};
}

}  // namespace

SocialMessage::Decoded SocialMessage::decode(std::string_view bytes) {
    const auto [top, tooDeep] = tessel::jsondepth::parse(bytes);
    if (tooDeep) return failure("nested deeper than " + std::to_string(tessel::jsondepth::limit) + " levels", false);
    if (top.is_discarded()) return failure("not JSON", false);
    if (!top.is_object()) return failure("not a JSON object", false);
    // Counts all members, known or not, unlike named below. {"later": {}} has one member and no
    // known case, so it fails but keeps the link. {"chat": {"_0": "hi"}, "x": 1} has two members
    // but one known case, so it still reads.
    const bool keepsLink = top.size() == 1;

    std::optional<Kind> kind;
    const json* payload = nullptr;
    int named = 0;
    for (const auto& [key, value] : top.items()) {
        if (const auto found = kindNamed(key)) {
            kind = found;
            // Points into top, which has to stay alive until readCase is done.
            payload = &value;
            ++named;
        }
    }
    // With two known cases, kind and payload hold just the last one found, so neither is used
    // unless the count is one.
    if (named != 1) return failure(std::string(wrongKeyCount), keepsLink);
    // Checked for every case, since those without payload never look inside: {"bye": null} fails
    // here.
    if (!payload->is_object()) return failure(std::string(name(*kind)) + ": the payload is not an object", keepsLink);
    try {
        return {.message = readCase(*kind, *payload), .error = {}, .keepsLink = false};
    } catch (const json::exception& error) {
        return failure(std::string(name(*kind)) + ": " + error.what(), keepsLink);
    }
}

}  // namespace kettlemoor
