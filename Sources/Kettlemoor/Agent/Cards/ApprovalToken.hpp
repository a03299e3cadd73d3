#pragma once

#include <string>

namespace kettlemoor {

// What the store hands out when the owner confirms a card whose act still matches its digest;
// an approved card runs only with the token of its own id and digest. Never stored.
struct ApprovalToken {
    std::string id;
    std::string hash;
    friend bool operator==(const ApprovalToken&, const ApprovalToken&) = default;
};

}  // namespace kettlemoor
