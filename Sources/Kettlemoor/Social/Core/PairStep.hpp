#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "Kettlemoor/Sprite/Looks/FriendLook.hpp"

namespace kettlemoor {

// Who a pairing peer is: {"id", "nickname", "look", "pub"}, all required; pub is Base64 of 32
// bytes (the joiner's commitment or the host's public key; pairing checks the length).
struct PairHello {
    std::string id;
    std::string nickname;
    FriendLook look;
    std::string pub;  // raw bytes

    friend bool operator==(const PairHello&, const PairHello&) = default;
};

// One step of a pairing link: {"hello": {"_0": PairHello}}, {"reveal": {"_0": Base64}} or
// {"yes": {}}. Exactly one member; anything else does not decode.
struct PairStep {
    struct Hello {
        PairHello hello;
        friend bool operator==(const Hello&, const Hello&) = default;
    };
    struct Reveal {  // the joiner's raw X25519 public key
        std::string pub;
        friend bool operator==(const Reveal&, const Reveal&) = default;
    };
    struct Yes {
        friend bool operator==(const Yes&, const Yes&) = default;
    };

    using Payload = std::variant<Hello, Reveal, Yes>;
    Payload payload;

    PairStep() = default;
    template <class Case>
        requires(!std::is_same_v<std::decay_t<Case>, PairStep> && std::is_constructible_v<Payload, Case>)
    PairStep(Case&& value) : payload(std::forward<Case>(value)) {}  // NOLINT(google-explicit-constructor)

    static PairStep hello(PairHello hello) { return Hello{std::move(hello)}; }
    static PairStep reveal(std::string pub) { return Reveal{std::move(pub)}; }
    static PairStep yes() { return Yes{}; }

    template <class Case>
    const Case* as() const {
        return std::get_if<Case>(&payload);
    }

    // Compact UTF-8 JSON; none when a text is not UTF-8.
    std::optional<std::string> encode() const;
    static std::optional<PairStep> decode(std::string_view bytes);

    friend bool operator==(const PairStep&, const PairStep&) = default;
};

}  // namespace kettlemoor
