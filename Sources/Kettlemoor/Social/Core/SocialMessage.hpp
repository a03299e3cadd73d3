#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "Kettlemoor/Services/Draws/DrawShare.hpp"
#include "Kettlemoor/Social/Core/NetPlay.hpp"
#include "Kettlemoor/Social/Cards/Doodle.hpp"
#include "Kettlemoor/Sprite/Looks/FriendLook.hpp"
#include "Kettlemoor/Social/Cards/FriendNote.hpp"
#include "Kettlemoor/Social/FriendRoom/RoomEffect.hpp"
#include "Kettlemoor/Social/Photo/PhotoPart.hpp"
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"

namespace kettlemoor {

// One message between two paired friends: one of 22 cases, each with its payload. On the wire it
// is a JSON object with exactly one member, named by the case, holding the payload object; a
// single unnamed payload value sits under "_0" ({"chat": {"_0": "hi"}}), a case without payload
// holds {}. Bytes travel as standard Base64.
struct SocialMessage {
    // The cases in their fixed order; Kind and Payload share it.
    struct Hello {  // first message on a link that came up
        std::string nickname;
        FriendLook look;
        OfficeStatus status = OfficeStatus::working;
        std::int64_t version = 0;
        friend bool operator==(const Hello&, const Hello&) = default;
    };
    struct Look {  // "_0"
        FriendLook look;
        friend bool operator==(const Look&, const Look&) = default;
    };
    struct Status {  // "_0"
        OfficeStatus status = OfficeStatus::working;
        friend bool operator==(const Status&, const Status&) = default;
    };
    struct Chat {  // "_0", and "id" when the sender wants the line confirmed
        std::string text;
        std::optional<std::string> id = std::nullopt;
        friend bool operator==(const Chat&, const Chat&) = default;
    };
    struct Invite {  // "_0" and "seed"
        NetGame game = NetGame::play;
        std::uint64_t seed = 0;
        friend bool operator==(const Invite&, const Invite&) = default;
    };
    struct InviteAnswer {
        bool accept = false;
        friend bool operator==(const InviteAnswer&, const InviteAnswer&) = default;
    };
    struct Play {  // "_0"
        PlayNetState state;
        friend bool operator==(const Play&, const Play&) = default;
    };
    struct StarTaken {  // "_0": the number of the star
        std::int64_t star = 0;
        friend bool operator==(const StarTaken&, const StarTaken&) = default;
    };
    struct PlayEnd {
        friend bool operator==(const PlayEnd&, const PlayEnd&) = default;
    };
    struct Voice {  // one chunk of walkie-talkie audio
        std::uint32_t seq = 0;
        std::string pcm;
        friend bool operator==(const Voice&, const Voice&) = default;
    };
    struct VoiceEnd {
        friend bool operator==(const VoiceEnd&, const VoiceEnd&) = default;
    };
    struct RemoteAsk {
        friend bool operator==(const RemoteAsk&, const RemoteAsk&) = default;
    };
    struct RemoteAnswer {
        bool accept = false;
        bool screenSharingOn = false;
        friend bool operator==(const RemoteAnswer&, const RemoteAnswer&) = default;
    };
    struct Bye {  // the sender removed the receiver from its friends
        friend bool operator==(const Bye&, const Bye&) = default;
    };
    struct Emote {  // "_0"
        EmoteKind emote = EmoteKind::kiss;
        friend bool operator==(const Emote&, const Emote&) = default;
    };
    struct Note {  // "_0"
        FriendNote note;
        friend bool operator==(const Note&, const Note&) = default;
    };
    struct Doodle {  // "_0"
        kettlemoor::Doodle doodle;
        friend bool operator==(const Doodle&, const Doodle&) = default;
    };
    struct Draw {  // "_0"
        DrawShare share;
        friend bool operator==(const Draw&, const Draw&) = default;
    };
    struct Hit {  // the kind number of the item that landed
        std::int64_t item = 0;
        friend bool operator==(const Hit&, const Hit&) = default;
    };
    struct Ko {
        std::int64_t seconds = 0;
        friend bool operator==(const Ko&, const Ko&) = default;
    };
    struct Photo {  // "_0"
        PhotoPart part;
        friend bool operator==(const Photo&, const Photo&) = default;
    };
    struct ChatSeen {  // "_0": the id of a chat line that arrived
        std::string id;
        friend bool operator==(const ChatSeen&, const ChatSeen&) = default;
    };

    enum class Kind : std::uint8_t {
        hello, look, status, chat, invite, inviteAnswer, play, starTaken, playEnd, voice, voiceEnd,
        remoteAsk, remoteAnswer, bye, emote, note, doodle, draw, hit, ko, photo, chatSeen,
    };
    static constexpr std::size_t kindCount = 22;

    using Payload = std::variant<Hello, Look, Status, Chat, Invite, InviteAnswer, Play, StarTaken, PlayEnd, Voice,
                                 VoiceEnd, RemoteAsk, RemoteAnswer, Bye, Emote, Note, Doodle, Draw, Hit, Ko, Photo,
                                 ChatSeen>;
    static_assert(std::variant_size_v<Payload> == kindCount);

    Payload payload;

    SocialMessage() = default;
    // Any case converts to a message: SocialMessage message = SocialMessage::Chat{"hi"};
    template <class Case>
        requires(!std::is_same_v<std::decay_t<Case>, SocialMessage> && std::is_constructible_v<Payload, Case>)
    SocialMessage(Case&& value) : payload(std::forward<Case>(value)) {}  // NOLINT(google-explicit-constructor)

    Kind kind() const { return static_cast<Kind>(payload.index()); }
    // The case's name as the wire spells it ("hello", "inviteAnswer", ...).
    std::string_view name() const { return name(kind()); }
    static std::string_view name(Kind kind);
    static std::optional<Kind> kindNamed(std::string_view name);

    // The payload when the message is that case, else null.
    template <class Case>
    const Case* as() const {
        return std::get_if<Case>(&payload);
    }

    // Compact UTF-8 JSON; none when a value cannot be written (a PlayNetState number that is not
    // finite, a text that is not UTF-8): then nothing is sent.
    std::optional<std::string> encode() const;

    struct Decoded;
    // Reads one message. Of the top-level members only those named like a case count; anything
    // but exactly one fails with the description "Invalid number of keys found, expected one.".
    static Decoded decode(std::string_view bytes);

    friend bool operator==(const SocialMessage&, const SocialMessage&) = default;
};

// The outcome of SocialMessage::decode.
struct SocialMessage::Decoded {
    std::optional<SocialMessage> message;
    // Why reading failed; empty when message holds a value.
    std::string error;
    // On failure: the body is a JSON object with exactly one member (a case this copy does not
    // know, or a known case it cannot read). A link drops such a frame and stays up; any other
    // failure closes it.
    bool keepsLink = false;

    explicit operator bool() const { return message.has_value(); }
};

inline constexpr std::string_view wrongKeyCount = "Invalid number of keys found, expected one.";

}  // namespace kettlemoor
