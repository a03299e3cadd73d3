/*
 * Builds the two kinds of native-act error and compares them by what identifies each kind.
 */
#include "Kettlemoor/Agent/Native/NativeActionError.hpp"

#include <cstring>

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

NativeActionError::NativeActionError(Kind kind, AgentActionType type, const std::string& text)
    : std::runtime_error(text), kind_(kind), type_(type) {}

NativeActionError NativeActionError::notNative(AgentActionType type) {
    return {Kind::notNative, type, tessel::L("이 일은 여기서 할 수 없어요.")};
}

NativeActionError NativeActionError::message(std::string text) {
    // The type is only a filler here; equality ignores it for this kind.
    return {Kind::message, AgentActionType::eventAdd, text};
}

// Two notNative errors match on type, two messages on text.
bool operator==(const NativeActionError& a, const NativeActionError& b) {
    if (a.kind_ != b.kind_) return false;
    return a.kind_ == NativeActionError::Kind::notNative ? a.type_ == b.type_ : std::strcmp(a.what(), b.what()) == 0;
}

}  // namespace kettlemoor
