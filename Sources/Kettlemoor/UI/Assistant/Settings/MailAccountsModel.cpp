/*
 * Ties the mail accounts page's questions and actions to one live MailAccounts store, so the page
 * works through plain functions and does not name the store.
 */
#include "Kettlemoor/UI/Assistant/Settings/MailAccountsModel.hpp"

#include <utility>

#include "Kettlemoor/Mail/MailAccounts.hpp"

namespace kettlemoor {

MailAccountsModel MailAccountsModel::over(MailAccounts& store) {
    MailAccountsModel model;
    // The functions hold the store by reference and didChange points into it, so the store must
    // outlive the model and its copies.
    model.accounts = [&store] { return store.accounts(); };
    model.status = [&store](const std::string& id) -> std::optional<MailStatus> {
        // An id the store has no status for gives none, which the page words as a first check
        // still to come.
        const auto found = store.status().find(id);
        if (found == store.status().end()) return std::nullopt;
        return found->second;
    };
    model.label = [&store](const MailAccount& account) { return store.label(account); };
    model.add = [&store](MailPreset preset, std::string user, std::string password, std::optional<std::string> host,
                         int port, Done done) {
        store.add(preset, std::move(user), std::move(password), std::move(host), port, std::move(done));
    };
    model.retry = [&store](const std::string& id, std::string password, Done done) {
        store.retry(id, std::move(password), std::move(done));
    };
    model.setOn = [&store](const std::string& id, bool on) { store.setOn(id, on); };
    model.remove = [&store](const std::string& id) { store.remove(id); };
    model.didChange = &store.didChange;
    return model;
}

}  // namespace kettlemoor
