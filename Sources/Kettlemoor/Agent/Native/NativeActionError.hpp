#pragma once

#include <stdexcept>
#include <string>

#include "Kettlemoor/Agent/Center/AgentAction.hpp"

namespace kettlemoor {

// Why a native act (calendar, reminders, compose windows) could not be done. what() is the text
// the card shows.
class NativeActionError : public std::runtime_error {
public:
    enum class Kind { notNative, message };

    // The act is not one the native hands do.
    static NativeActionError notNative(AgentActionType type);
    // A failure whose text is ready for the owner.
    static NativeActionError message(std::string text);

    Kind kind() const { return kind_; }
    AgentActionType type() const { return type_; }

    friend bool operator==(const NativeActionError& a, const NativeActionError& b);

private:
    NativeActionError(Kind kind, AgentActionType type, const std::string& text);

    Kind kind_;
    AgentActionType type_;
};

}  // namespace kettlemoor
