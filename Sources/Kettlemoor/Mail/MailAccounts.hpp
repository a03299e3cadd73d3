#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "Kettlemoor/Assistant/Inbox/InboxItem.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPError.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPSession.hpp"
#include "Kettlemoor/Mail/IMAP/IMAPTransport.hpp"
#include "Kettlemoor/Mail/MailAccount.hpp"
#include "Kettlemoor/Mail/MailCheck.hpp"
#include "Kettlemoor/Mail/MailStatus.hpp"
#include "Platform/Cancellable.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/SecretStore.hpp"
#include "Platform/Settings/SettingsStore.hpp"
#include "Platform/Signal.hpp"
#include "Platform/WorkerPool.hpp"

namespace kettlemoor {

class InboxMemory;

// The user's own IMAP accounts: the list kept as JSON under "assistant.mail.accounts", a login
// proved before an account is stored, the app passwords in the keyring, and a status per account
// (in memory only) for the accounts page. Main thread only; the server conversations run on
// workers and report back on the main queue. Every refusal comes back as the words to show.
class MailAccounts {
public:
    static constexpr std::string_view key = "assistant.mail.accounts";
    static constexpr double connectTimeout = 30;

    // The words to show, or none when the operation worked (or a retry's result was dropped).
    using Done = std::function<void(std::optional<std::string> message)>;
    // Opens the connection of a check. Blocks (it is called on a worker) and fails with IMAPError.
    using Connect = std::function<std::unique_ptr<IMAPTransport>(const MailAccount& account)>;
    using Deliver = std::function<void(std::vector<InboxItem> items)>;

    MailAccounts(std::shared_ptr<platform::SettingsStore> defaults, platform::SecretStore& keyring,
                 platform::MainQueue& queue, platform::WorkerPool& workers, InboxMemory& memory);
    MailAccounts(const MailAccounts&) = delete;
    MailAccounts& operator=(const MailAccounts&) = delete;

    // Over AppDefaults::store(), the desktop keyring and the program's queue, workers and inbox
    // memory, made on first use.
    static MailAccounts& shared();

    // In the order they were added.
    const std::vector<MailAccount>& accounts() const { return accounts_; }
    // By account id; empty at every launch.
    const std::map<std::string, MailStatus>& status() const { return status_; }
    // The inbox state the account's last successful check saw.
    std::optional<IMAPMailbox> box(const std::string& id) const;

    bool anyOn() const;
    bool isOn(const std::string& id) const;
    // The preset's title (the host for custom), with the user's name in brackets when another
    // account of the same service (and host, for custom) shares it.
    std::string label(const MailAccount& account) const;

    // Proves that the account logs in, then stores it and its password. host none: the preset's
    // server. done runs later on the main queue.
    void add(MailPreset preset, std::string user, std::string password, std::optional<std::string> host, int port,
             Done done);
    // Checks a stored account again with a new password, which replaces the stored one when it
    // works; a keyring that refuses it leaves the account refused, with the words why. A retry
    // overtaken by another retry, a switch-off or a removal gives none and changes nothing. done
    // runs later on the main queue.
    void retry(const std::string& id, std::string password, Done done);
    // Removes the account, its password and everything kept about it. When the keyring keeps the
    // password, the account stays and its status says so.
    void remove(const std::string& id);
    // Switching off also forgets the account's status, inbox state and remembered mail items.
    void setOn(const std::string& id, bool on);
    // Looks in an account that is on, with the password the keyring keeps, for mail that came
    // after its last check, and hands what it finds to deliver; the first look after launch (or
    // after switching on) only notes the inbox state, so mail already there is never announced.
    // The status shows the outcome. done(failed) runs later on the main queue; an account that
    // is off, gone or being retried, and a look overtaken by a retry, a switch-off or a removal,
    // change nothing and report no failure.
    void look(const std::string& id, std::function<void(bool failed)> done);

    // The user's words for a failed check.
    static std::string words(const IMAPError& error, MailPreset preset);
    // The shorter login name tried after a refused login: for naver and daum only, the part of
    // the user before its first "@" when that is not empty.
    static std::optional<std::string> idLogin(MailPreset preset, std::string_view user);

    // Replaceable; by default a TLS connection with a 30-second limit.
    Connect connect;
    // A PEM file of certificates the default connection trusts besides the system's: test runs.
    static inline std::string extraTrust;
    // Hands new mail items to the inbox center; replaceable.
    Deliver deliver;

    // Around every change of accounts() or status().
    platform::Signal<> willChange;
    platform::Signal<> didChange;

private:
    using Outcome = std::variant<MailCheck, IMAPError>;

    // Runs a check on a worker and hands its outcome to done on the main queue. since: the inbox
    // state of an earlier check, after which mail counts as new.
    void check(const MailAccount& account, std::string password, std::optional<IMAPMailbox> since,
               std::function<void(Outcome)> done);
    void looked(const std::string& id, int number, const Outcome& outcome, const std::function<void(bool)>& done);
    static std::vector<InboxItem> items(const std::vector<IMAPMail>& mails, const std::string& id, double now);
    void stored(MailAccount account, const std::string& password, const MailCheck& result, const Done& done);
    std::vector<MailAccount>::iterator find(const std::string& id);
    void save();
    void setStatus(const std::string& id, MailStatus status);
    int bump(const std::string& id);
    void forget(const std::string& id);
    static MailStatus status(const IMAPError& error, std::string message);

    std::shared_ptr<platform::SettingsStore> defaults_;
    platform::SecretStore& keyring_;
    platform::MainQueue& queue_;
    platform::WorkerPool& workers_;
    InboxMemory& memory_;
    std::vector<MailAccount> accounts_;
    std::map<std::string, MailStatus> status_;
    std::map<std::string, IMAPMailbox> boxes_;
    std::map<std::string, int> generation_;
    std::vector<platform::Cancellable> running_;  // checks whose outcome is still to come
    bool unreadable_ = false;                      // the stored list did not decode
};

}  // namespace kettlemoor
