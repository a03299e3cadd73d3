#pragma once

#include <optional>
#include <vector>

#include "Kettlemoor/Cleaner/Security/SecurityReport.hpp"
#include "Kettlemoor/Cleaner/Security/SecurityScanner.hpp"

namespace kettlemoor {

// The security page's rows of the protections read, in their order: what each state means and
// how much it asks of the user.
struct ProtectionRules {
    // login names the account and the file behind an automatic login that is on.
    static std::vector<ProtectionRow> rows(const std::vector<SecurityScanner::Protection>& protections,
                                           const std::optional<SecurityScanner::AutoLogin>& login);
};

}  // namespace kettlemoor
