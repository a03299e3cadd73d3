#pragma once

#include <filesystem>
#include <optional>
#include <vector>

#include "Kettlemoor/Assistant/Inbox/MailAppLink.hpp"
#include "Kettlemoor/Eds/EdsSession.hpp"

namespace kettlemoor::eds {

// Where Evolution keeps the summary of each switched-on mail account: folders.db in the account's
// folder under Evolution's mail cache (accounts on a server), else under its mail data (the
// computer's own folders). Accounts without a store of their own (identity-only accounts, search
// folders) and uids that are no plain folder name are left out. Blocks on the EDS thread; none
// when Evolution Data Server does not answer. Never on the EDS thread itself.
std::optional<std::vector<MailLink::Store>> mailStores(EdsSession& session);

// The same for the given accounts under the given cache and data folders.
std::vector<MailLink::Store> mailStores(const std::vector<EdsSession::Source>& accounts, const std::filesystem::path& cache,
                                        const std::filesystem::path& data);

}  // namespace kettlemoor::eds
