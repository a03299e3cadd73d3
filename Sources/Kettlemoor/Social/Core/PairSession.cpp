/*
 * Stores the pairing inputs; priv generates its key pair by default construction.
 */
#include "Kettlemoor/Social/Core/PairSession.hpp"

#include <utility>

namespace kettlemoor {

PairSession::PairSession(std::string code, std::optional<std::string> expect)
    : code(std::move(code)), expect(std::move(expect)) {}

}  // namespace kettlemoor
