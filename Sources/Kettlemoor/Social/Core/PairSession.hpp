#pragma once

#include <optional>
#include <string>

#include "Kettlemoor/Social/Core/PairStep.hpp"
#include "Kettlemoor/Social/Core/SocialCrypto.hpp"

namespace kettlemoor {

// What one side of one pairing link knows so far: created with the code this side uses (shown on
// the host, typed on the joiner) and a fresh X25519 key; filled in as the steps arrive; done once
// both users said yes. The node checks every step against it (SocialNodePairing.cpp).
class PairSession {
public:
    // expect: on the joiner, the install id the chosen machine advertised; none on the host.
    PairSession(std::string code, std::optional<std::string> expect);

    const std::string code;
    const SocialCrypto::AgreementKey priv;
    const std::optional<std::string> expect;

    std::optional<PairHello> peer;  // the other side's hello
    std::optional<Bytes> commit;    // host: SHA-256 of the joiner's public key, from its hello
    std::optional<Bytes> key;       // the agreed friend key
    bool mine = false;              // this user said yes
    bool theirs = false;            // the other side said yes
    bool done = false;
};

}  // namespace kettlemoor
