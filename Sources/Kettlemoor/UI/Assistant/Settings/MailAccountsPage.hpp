#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Kettlemoor/App/Shell/PageMemory.hpp"
#include "Kettlemoor/Mail/MailPreset.hpp"
#include "Kettlemoor/UI/Assistant/Settings/MailAccountsModel.hpp"
#include "Platform/Signal.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

class InboxSettings;

// The user's own mail accounts: the list with each account's state, a new app password after a
// refused login, switching accounts on and off, removing them, and the form that connects a new
// one. The store does the connecting and keeping; the page collects input and shows the store.
// The unsent form outlives the page in the popover memory (never the password). Main thread.
class MailAccountsPage {
public:
    struct Services {
        MailAccountsModel mail;
        InboxSettings& inbox;
        // Whether the assistant's own new-mail alerts are on; they say the subject themselves.
        std::function<bool()> mailAlerts;
        PopoverMemory& memory;
        // Sends the user to a web page, remembering the panel to come back to.
        std::function<void(std::string_view url, std::optional<std::string> anchor)> openLink;
        // The removal question with "빼기" and "취소", answered once with whether to remove.
        std::function<void(const std::string& title, const std::string& message, std::function<void(bool remove)>)>
            confirmRemoval;
    };

    // The add form's fields, kept in the popover memory as they change.
    using Form = PopoverMemory::MailDraft;

    explicit MailAccountsPage(Services services);

    viewkit::View body() const;

    // After every change of the page's state or of the accounts.
    platform::Signal<> changed;

    const Form& form() const { return state_->form; }
    const std::optional<std::string>& error() const { return state_->error; }
    bool busy() const { return state_->busy; }

    // "연결하고 추가": does nothing while an add runs or the address or password is empty.
    void add() const { add(state_); }
    // "다시 연결" with the password typed for that account.
    void retry(const std::string& id) const { retry(state_, id); }
    // "삭제": asks first.
    void askRemoval(const MailAccount& account) const { askRemoval(state_, account); }

    // The port field read as a decimal number with an optional sign; 0 for anything else.
    static int portNumber(std::string_view text);
    // Where the service's app passwords are made; none for custom.
    static std::optional<std::string_view> appPasswordPage(MailPreset preset);

private:
    struct State {
        explicit State(Services services) : services(std::move(services)) {}
        Services services;
        Form form;
        std::string password;
        bool busy = false;
        std::optional<std::string> error;
        std::map<std::string, std::string> retry;  // account id -> the new password typed
        std::optional<MailAccount> removing;
        platform::Signal<> changed;

        // Mirrors the form into the popover memory and redraws.
        void setForm(Form next);
    };

    // The actions hold the state, not the page: what they start may end after the page is gone.
    static void add(const std::shared_ptr<State>& state);
    static void retry(const std::shared_ptr<State>& state, const std::string& id);
    static void askRemoval(const std::shared_ptr<State>& state, const MailAccount& account);

    viewkit::View header() const;
    viewkit::View accountBlock(const MailAccount& account) const;
    viewkit::View statusLine(const MailAccount& account) const;
    viewkit::View addForm() const;
    viewkit::View appPasswordButton(MailPreset preset) const;

    std::shared_ptr<State> state_;
    platform::Subscription relay_;
    platform::Subscription storeWatch_;
};

}  // namespace kettlemoor
