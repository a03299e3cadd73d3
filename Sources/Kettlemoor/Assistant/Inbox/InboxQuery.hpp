#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/uversion.h>

#include "Kettlemoor/Assistant/Inbox/InboxItem.hpp"

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kettlemoor {

// What an inbox question asks for: which kinds, whose items, how many, which page, which day and
// whether unread ones. Parsing reads nothing but the texts and the moment it is given.
struct InboxQuery {
    struct Period {
        double start = 0;  // seconds since 1970, both ends included
        double end = 0;
        friend bool operator==(const Period&, const Period&) = default;
    };
    struct Sender {
        std::string name;  // lower case
        bool strict = false;
        friend bool operator==(const Sender&, const Sender&) = default;
    };
    struct Picked {
        std::vector<InboxItem> items;  // newest first
        bool byWho = false;            // chosen by sender
        bool more = false;             // further matching items remain
    };

    std::set<InboxItem::Kind> kinds{InboxItem::kinds.begin(), InboxItem::kinds.end()};
    bool named = false;  // the question itself named a kind
    int limit = 3;
    int skip = 0;
    std::vector<std::string> who;  // lower-case names
    bool strictWho = false;        // only those names' items, even when there are none
    std::optional<Period> period;
    std::optional<std::string> periodName;
    bool unread = false;

    friend bool operator==(const InboxQuery&, const InboxQuery&) = default;

    // previous: the earlier question, when it was an inbox question too; it is parsed alone.
    static InboxQuery parse(std::string_view question, const std::optional<std::string>& previous, double now,
                            const icu::Calendar& calendar);
    // The sender a question asks about ("민수한테 온 문자"), or none. follow: the question follows a
    // previous one, so a bare "민수는?" names a sender too.
    static std::optional<Sender> sender(std::string_view question, bool follow);
    // How many items a lower-cased question asks for, 1 to 5.
    static std::optional<int> count(std::string_view lowered);
    // The chat programs a question may name, with the names their items are looked for under.
    static bool isAppName(std::string_view name);

    Picked pick(const std::vector<InboxItem>& items) const;
};

}  // namespace kettlemoor
