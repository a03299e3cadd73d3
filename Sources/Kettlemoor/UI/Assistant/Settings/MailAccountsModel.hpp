#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Kettlemoor/Mail/MailAccount.hpp"
#include "Kettlemoor/Mail/MailStatus.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

class MailAccounts;

// What the mail accounts page asks of the accounts store: the program's store, or a test's.
struct MailAccountsModel {
    // The words to show, or none when it worked; called later, on the main thread.
    using Done = std::function<void(std::optional<std::string> message)>;

    std::function<std::vector<MailAccount>()> accounts;
    std::function<std::optional<MailStatus>(const std::string& id)> status;
    std::function<std::string(const MailAccount&)> label;
    std::function<void(MailPreset, std::string user, std::string password, std::optional<std::string> host, int port,
                       Done done)>
        add;
    std::function<void(const std::string& id, std::string password, Done done)> retry;
    std::function<void(const std::string& id, bool on)> setOn;
    std::function<void(const std::string& id)> remove;
    // After every change of the accounts or their status.
    platform::Signal<>* didChange = nullptr;

    static MailAccountsModel over(MailAccounts& store);
};

}  // namespace kettlemoor
