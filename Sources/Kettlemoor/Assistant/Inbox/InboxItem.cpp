/*
 * Maps each item kind to its raw text and back; kindNamed compares its input with raw() itself, so
 * the two directions cannot drift apart.
 */
#include "Kettlemoor/Assistant/Inbox/InboxItem.hpp"

namespace kettlemoor {

std::string_view InboxItem::raw(Kind kind) {
    switch (kind) {
    case Kind::message: return "message";
    case Kind::mail: return "mail";
    case Kind::notification: return "notification";
    }
    return "message";
}

std::optional<InboxItem::Kind> InboxItem::kindNamed(std::string_view raw) {
    for (const Kind kind : kinds) {
        if (InboxItem::raw(kind) == raw) return kind;
    }
    return std::nullopt;
}

}  // namespace kettlemoor
