/*
 * Keeps the list of mail accounts and applies the results of server checks to it. check runs a
 * conversation on a worker, and its outcome returns through the main queue to the callbacks of
 * add, retry or look. The list may change meanwhile, so retry and look note the account's number
 * in generation_ at the start, and their callbacks find the account again by id and drop the
 * outcome if the number has moved on. Changes to the list are saved at once, while statuses and
 * inbox states live in memory under the account id.
 */
#include "Kettlemoor/Mail/MailAccounts.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include <openssl/crypto.h>

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Mail/InboxCenter.hpp"
#include "Kettlemoor/Mail/InboxMemory.hpp"
#include "Kettlemoor/Mail/MailKeychain.hpp"
#include "Kettlemoor/Mail/NWTransport.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Models/KeptAside.hpp"
#include "Kettlemoor/Models/KeyringNotice.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace tm = textmatch;
namespace {

// Ends the calling thread's TLS state when it goes out of scope.
struct ThreadTlsState {
    ThreadTlsState() = default;
    ThreadTlsState(const ThreadTlsState&) = delete;
    ThreadTlsState& operator=(const ThreadTlsState&) = delete;
    // Works on the calling thread, so the object must be destroyed on the same thread that held
    // the TLS connection.
    ~ThreadTlsState() { OPENSSL_thread_stop(); }
};

// Naver addresses are logged in with the part before this suffix.
constexpr std::string_view kNaverDomain = "@naver.com";

std::string withoutNaverDomain(std::string user) {
    if (user.size() < kNaverDomain.size()) return user;
    std::string tail = user.substr(user.size() - kNaverDomain.size());
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    if (tail == kNaverDomain) user.resize(user.size() - kNaverDomain.size());
    return user;
}

// The first non-empty piece of the user split at "@"; the whole user when there is none.
std::string firstNamePiece(const std::string& user) {
    for (std::size_t at = 0; at < user.size();) {
        const std::size_t end = std::min(user.find('@', at), user.size());
        if (end > at) return user.substr(at, end - at);
        at = end + 1;
    }
    return user;
}

}  // namespace

// The default connect and deliver can be replaced after construction. deliver holds a reference to
// the queue, which must outlive this object.
MailAccounts::MailAccounts(std::shared_ptr<platform::SettingsStore> defaults, platform::SecretStore& keyring,
                           platform::MainQueue& queue, platform::WorkerPool& workers, InboxMemory& memory)
    : connect([](const MailAccount& account) -> std::unique_ptr<IMAPTransport> {
          return NWTransport::open(account.host, account.port, connectTimeout, extraTrust);
      }),
      deliver([&queue](std::vector<InboxItem> items) {
          // Posted rather than run in place, so the look that found the mail finishes before the
          // inbox center acts on it.
          queue.post([items = std::move(items)] {
              InboxCenter& center = InboxCenter::shared();
              center.add(items, InboxItem::Kind::mail);
              center.flush();
          });
      }),
      defaults_(std::move(defaults)), keyring_(keyring), queue_(queue), workers_(workers), memory_(memory) {
    // An unreadable list starts empty; the first change keeps it aside before writing, so the
    // accounts it names, and their passwords in the keyring, can still be found.
    if (defaults_->value(key)) {
        // A value of another type than data counts as unreadable too. When nothing is stored under
        // the key, the list is empty and unreadable_ stays false.
        const auto data = defaults_->data(key);
        auto decoded = data ? MailAccount::decode(std::string(data->begin(), data->end())) : std::nullopt;
        unreadable_ = !decoded;
        accounts_ = std::move(decoded).value_or(std::vector<MailAccount>{});
    }
}

MailAccounts& MailAccounts::shared() {
    static MailAccounts accounts(AppDefaults::store(), platform::SecretStore::desktop(), platform::MainQueue::shared(),
                                 platform::WorkerPool::shared(), InboxMemory::shared());
    return accounts;
}

// None means no check has succeeded since launch or since the account was switched off; look
// passes it on, so that check has no earlier state to compare with.
std::optional<IMAPMailbox> MailAccounts::box(const std::string& id) const {
    const auto found = boxes_.find(id);
    return found == boxes_.end() ? std::nullopt : std::optional(found->second);
}

bool MailAccounts::anyOn() const {
    return std::any_of(accounts_.begin(), accounts_.end(), [](const MailAccount& account) { return account.on; });
}

bool MailAccounts::isOn(const std::string& id) const {
    return std::any_of(accounts_.begin(), accounts_.end(),
                       [&](const MailAccount& account) { return account.on && account.id() == id; });
}

std::string MailAccounts::label(const MailAccount& account) const {
    const bool custom = account.preset == MailPreset::custom;
    const std::string base = custom ? account.host : title(account.preset);
    // The count includes the account itself when it is in the list, so 2 is the first number that
    // means another one shares the name.
    const auto sharing = std::count_if(accounts_.begin(), accounts_.end(), [&](const MailAccount& other) {
        return other.preset == account.preset && (!custom || other.host == account.host);
    });
    if (sharing < 2) return base;
    return base + " (" + firstNamePiece(account.user) + ")";
}

// Cleans up the input, refuses what cannot work, then tries the login. Nothing is stored before a
// check has succeeded, so a failed add leaves no trace in the list or the keyring.
void MailAccounts::add(MailPreset preset, std::string user, std::string password, std::optional<std::string> host,
                       int port, Done done) {
    // Posted, so done does not run before add has returned. The lambda moves done away and can be
    // used once, which is why each refusal returns at once.
    const auto refuse = [&](std::string message) {
        queue_.post([done = std::move(done), message = std::move(message)] { done(message); });
    };
    user = tm::trimmedBlanks(user);
    // Done before the empty test and the search for duplicates, so both see the user in the form
    // that would be stored.
    if (preset == MailPreset::naver) user = withoutNaverDomain(std::move(user));
    const std::string server = tm::lower(tm::trimmedBlanks(host ? *host : std::string(imapServer(preset))));
    if (user.empty() || password.empty()) return refuse(tessel::L("주소와 앱 비밀번호를 넣어 주세요."));
    if (server.empty() || port < 1 || port > 65'535) return refuse(tessel::L("IMAP 서버 주소와 포트를 넣어 주세요."));
    const MailAccount candidate{preset, server, port, user, true, std::nullopt};
    // Compares ids, so the same user and host in other letter case is found as well.
    if (find(candidate.id()) != accounts_.end()) return refuse(tessel::L("이미 추가한 계정이에요."));

    check(candidate, password, std::nullopt, [this, candidate, password, done](Outcome outcome) {
        if (const auto* result = std::get_if<MailCheck>(&outcome)) return stored(candidate, password, *result, done);
        const IMAPError first = std::get<IMAPError>(outcome);
        const auto shorter = first.kind() == IMAPError::Kind::login ? idLogin(candidate.preset, candidate.user) : std::nullopt;
        if (!shorter) return done(words(first, candidate.preset));
        MailAccount alternative = candidate;
        // user stays as typed and login alone carries the shorter name, so the account keeps its
        // id.
        alternative.login = shorter;
        check(alternative, password, std::nullopt, [this, alternative, password, first, done](Outcome second) {
            if (const auto* result = std::get_if<MailCheck>(&second)) return stored(alternative, password, *result, done);
            // When both names fail, the words are those of the first error, which concerns the
            // name the user typed.
            done(words(first, alternative.preset));
        });
    });
}

void MailAccounts::stored(MailAccount account, const std::string& password, const MailCheck& result, const Done& done) {
    const std::string id = account.id();
    // Two adds of the same account may have been checking at once; the first one to finish wins.
    if (find(id) != accounts_.end()) return done(tessel::L("이미 추가한 계정이에요."));
    // The password is saved before the account is listed, so a keyring that refuses leaves the
    // list as it was.
    if (!MailKeychain::save(password, account, keyring_)) {
        return done(KeyringNotice::refused(keyring_, tessel::L("키링에 비밀번호를 저장하지 못했어요.")));
    }
    willChange.emit();
    accounts_.push_back(std::move(account));
    save();
    // The check had no earlier state, so it read no mail: what is already there is never announced.
    boxes_[id] = result.box;
    // Set directly instead of through setStatus, so one pair of signals covers the new account,
    // its inbox state and its status.
    status_[id] = MailStatus::ok(queue_.clock().now());
    didChange.emit();
    done(std::nullopt);
}

void MailAccounts::retry(const std::string& id, std::string password, Done done) {
    const auto found = find(id);
    if (found == accounts_.end()) {
        queue_.post([done = std::move(done)] { done(std::nullopt); });
        return;
    }
    // The new number makes every earlier look or retry of this account stale. The checking status
    // turns away new looks until this one ends.
    const int number = bump(id);
    setStatus(id, MailStatus::checking());
    check(*found, password, std::nullopt, [this, id, number, password, done](Outcome outcome) {
        if (generation_[id] != number) return done(std::nullopt);
        // Searched again because the list may have grown or shrunk during the check, which would
        // leave the earlier iterator invalid.
        const auto account = find(id);
        if (account == accounts_.end()) return done(std::nullopt);
        if (const auto* result = std::get_if<MailCheck>(&outcome)) {
            // The password works, but the next check reads the keyring's: one it refused is no fix.
            if (!MailKeychain::save(password, *account, keyring_)) {
                std::string message = KeyringNotice::refused(keyring_, tessel::L("키링에 비밀번호를 저장하지 못했어요."));
                setStatus(id, MailStatus::refused(message));
                return done(std::move(message));
            }
            boxes_[id] = result->box;
            setStatus(id, MailStatus::ok(queue_.clock().now()));
            return done(std::nullopt);
        }
        const IMAPError& error = std::get<IMAPError>(outcome);
        std::string message = words(error, account->preset);
        // A failed retry touches neither the keyring nor boxes_, so the earlier password and inbox
        // state remain.
        setStatus(id, status(error, message));
        done(std::move(message));
    });
}

void MailAccounts::remove(const std::string& id) {
    const auto found = find(id);
    if (found == accounts_.end()) return;
    // An account whose password stays in the keyring stays too, so the password is not orphaned.
    if (!MailKeychain::remove(*found, keyring_)) {
        return setStatus(id, MailStatus::unreachable(KeyringNotice::refused(
                                 keyring_, tessel::L("키링에서 앱 비밀번호를 지우지 못해 계정을 그대로 뒀어요. 다시 삭제해 주세요."))));
    }
    willChange.emit();
    std::erase_if(accounts_, [&](const MailAccount& account) { return account.id() == id; });
    save();
    // Comes after the save and before didChange, so listeners find the account and its status gone
    // together.
    forget(id);
    didChange.emit();
}

// Switching off drops the outcome of a check still running, because forget moves the number on.
// Switching on just saves the flag; the next look then starts without an inbox state.
void MailAccounts::setOn(const std::string& id, bool on) {
    const auto found = find(id);
    if (found == accounts_.end()) return;
    willChange.emit();
    found->on = on;
    save();
    if (!on) forget(id);
    didChange.emit();
}

std::string MailAccounts::words(const IMAPError& error, MailPreset preset) {
    switch (error.kind()) {
    case IMAPError::Kind::login: return tessel::L("로그인에 실패했어요. %@", help(preset));
    // The server's own text is shown but limited to 80, since a reply can be of any length.
    case IMAPError::Kind::server: return tessel::L("메일 서버가 거절했어요: %@", tessel::text::prefix(error.text(), 80));
    case IMAPError::Kind::network: break;
    }
    return tessel::L("메일 서버에 연결하지 못했어요. 인터넷 연결과 서버 주소를 확인해 주세요. 다음 확인 때 다시 시도해요.");
}

std::optional<std::string> MailAccounts::idLogin(MailPreset preset, std::string_view user) {
    if (preset != MailPreset::naver && preset != MailPreset::daum) return std::nullopt;
    const std::size_t at = user.find('@');
    // Without an "@" the shorter name would equal the refused one, so there is nothing else to
    // try.
    if (at == std::string_view::npos || at == 0) return std::nullopt;
    return std::string(user.substr(0, at));
}

// Works in two trips to the workers: first the keyring is asked for the password, then check talks
// to the server. The callback of each trip tests again whether the look still counts.
void MailAccounts::look(const std::string& id, std::function<void(bool failed)> done) {
    const auto found = find(id);
    const auto status = status_.find(id);
    // An account without a status may be looked at, as after launch, and so may one that was
    // refused or unreachable, which gives it another try at each look. The checking status is set
    // by retry alone.
    if (found == accounts_.end() || !found->on || (status != status_.end() && status->second.kind == MailStatus::Kind::checking)) {
        queue_.post([done = std::move(done)] { done(false); });
        return;
    }
    // Read but not raised, so a look does not make a retry or another look stale. The number is 0
    // for an id not seen before.
    const int number = generation_[id];
    std::erase_if(running_, [](const platform::Cancellable& work) { return !work.pending(); });
    // The keyring is asked away from the main thread: it may take a moment to answer.
    running_.push_back(workers_.runThen(
        queue_, [&keyring = keyring_, account = *found] { return MailKeychain::load(account, keyring); },
        [this, id, number, done = std::move(done)](std::optional<std::string> password) {
            const auto account = find(id);
            // on needs no test here, because switching off has raised the number through forget.
            if (generation_[id] != number || account == accounts_.end()) return done(false);
            if (!password) {
                setStatus(id, MailStatus::refused(KeyringNotice::refused(
                                  keyring_, tessel::L("키링에 이 계정의 앱 비밀번호가 없어요. 새 앱 비밀번호를 넣고 다시 연결해 주세요."))));
                return done(true);
            }
            // The inbox state is read now and not when the look began, so the check starts from
            // the latest one known.
            check(*account, std::move(*password), box(id),
                  [this, id, number, done](Outcome outcome) { looked(id, number, outcome, done); });
        }));
}

void MailAccounts::looked(const std::string& id, int number, const Outcome& outcome, const std::function<void(bool)>& done) {
    const auto account = find(id);
    if (generation_[id] != number || account == accounts_.end() || !account->on) return done(false);
    if (const auto* error = std::get_if<IMAPError>(&outcome)) {
        // boxes_ is left alone on failure, so the next look that succeeds still counts mail from
        // the last good state.
        setStatus(id, status(*error, words(*error, account->preset)));
        return done(true);
    }
    const MailCheck& result = std::get<MailCheck>(outcome);
    const double now = queue_.clock().now();
    // Moved forward before the mail is handed on, so the next look starts after it and does not
    // find the same mail again.
    boxes_[id] = result.box;
    setStatus(id, MailStatus::ok(now));
    if (!result.mails.empty()) deliver(items(result.mails, id, now));
    done(false);
}

// A missing date becomes now and a later one is cut back to it: with now at 1000, a date of 1500
// gives 1000 and 900 stays 900. An empty subject leaves preview unset.
std::vector<InboxItem> MailAccounts::items(const std::vector<IMAPMail>& mails, const std::string& id, double now) {
    std::vector<InboxItem> items;
    for (const IMAPMail& mail : mails) {
        InboxItem item;
        item.kind = InboxItem::Kind::mail;
        item.who = mail.sender.empty() ? tessel::L("알 수 없는 사람") : mail.sender;
        if (!mail.subject.empty()) item.preview = mail.subject;
        // A date header from the future (a sender's clock) is not believed.
        item.date = std::min(mail.date.value_or(now), now);
        // forget uses this id to find the remembered items of an account.
        item.account = id;
        items.push_back(std::move(item));
    }
    return items;
}

// The worker gets its own copies of connect, the account, the password and the inbox state, so it
// does not touch members that the main thread may change.
void MailAccounts::check(const MailAccount& account, std::string password, std::optional<IMAPMailbox> since,
                         std::function<void(Outcome)> done) {
    std::erase_if(running_, [](const platform::Cancellable& check) { return !check.pending(); });
    running_.push_back(workers_.runThen(
        queue_,
        [connect = connect, account, password = std::move(password), since = std::move(since)]() -> Outcome {
            // The pool's threads last as long as the program: what TLS keeps per thread (its
            // random generators, its error queue) is handed back after each check.
            const ThreadTlsState release;
            // Every exception derived from std::exception becomes an outcome, with IMAPError first
            // so that its kind is kept. transport lives inside the try and is closed before
            // release ends the thread's TLS state.
            try {
                const auto transport = connect(account);
                if (!transport) return IMAPError::network("no connection");
                return MailCheck::run(*transport, account, password, since);
            } catch (const IMAPError& error) {
                return error;
            } catch (const std::exception& error) {
                return IMAPError::network(error.what());
            }
        },
        std::move(done)));
}

std::vector<MailAccount>::iterator MailAccounts::find(const std::string& id) {
    return std::find_if(accounts_.begin(), accounts_.end(), [&](const MailAccount& account) { return account.id() == id; });
}

void MailAccounts::save() {
    // exchange clears the flag in the same step, so the unreadable text is set aside once, and
    // before set writes over it.
    if (std::exchange(unreadable_, false)) keepAside(*defaults_, key);
    const std::string text = MailAccount::encode(accounts_);
    defaults_->set(key, platform::SettingsValue::Data(text.begin(), text.end()));
}

void MailAccounts::setStatus(const std::string& id, MailStatus status) {
    willChange.emit();
    status_[id] = std::move(status);
    didChange.emit();
}

// A new id starts from 0, so its first raise gives 1.
int MailAccounts::bump(const std::string& id) { return ++generation_[id]; }

// The entry in generation_ is raised but not erased. If a look began at 0 and the account is
// removed and added again, the number is 1, so the old outcome still does not match; starting
// afresh at 0 would let it through.
void MailAccounts::forget(const std::string& id) {
    bump(id);
    boxes_.erase(id);
    status_.erase(id);
    memory_.forget(InboxItem::Kind::mail, false, [&id](const InboxItem& item) { return item.account == id; });
}

// Just a login error asks for a new password and gives refused; server and network errors both
// give unreachable.
MailStatus MailAccounts::status(const IMAPError& error, std::string message) {
    if (error.kind() == IMAPError::Kind::login) return MailStatus::refused(std::move(message));
    return MailStatus::unreachable(std::move(message));
}

}  // namespace kettlemoor
