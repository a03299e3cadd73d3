/*
 * Carries out mail acts and the owner's decisions on cards: approving, correcting a recipient and
 * undoing. sendMail picks the road by the account's preset, either a direct SMTP send or a compose
 * window the owner finishes by hand. sendSMTP chains two offloaded steps, loading the password and
 * then sending. Callbacks hold a weak token and check it before touching the centre, since they
 * may run after it is gone. Outcomes travel through done, as a result or as an exception pointer.
 */
#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Center/AgentFailure.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

// Wraps the message as an exception pointer without throwing, because outcomes are handed to
// callbacks.
Executor::Performed failure(std::string message) { return std::make_exception_ptr(AgentFailure(std::move(message))); }

// The mail's "to" recipients as the owner knows them: the name, else the address.
std::string recipientList(const MailDraft& mail) {
    std::string list;
    for (const Recipient& recipient : mail.to) {
        if (!list.empty()) list += ", ";
        list += recipient.name ? *recipient.name : recipient.address;
    }
    return list;
}

// Rethrowing is the way to get at the type behind an exception pointer. Anything not derived from
// std::exception gets a general text.
std::string described(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return tessel::L("알 수 없는 문제로 하지 못했어요");
    }
}

// Whole-text patterns: \z, since $ would also match before a final line break.
bool isMailAddress(std::string_view text) {
    static const textmatch::Pattern shape(R"(^[A-Za-z0-9._%+\-]+@[A-Za-z0-9\-]+(\.[A-Za-z0-9\-]+)*\.[A-Za-z]{2,}\z)");
    return shape.found(text);
}

bool isPhoneNumber(std::string_view text) {
    // Besides an optional plus, 8 to 20 characters match: a digit, 6 to 18 digits, spaces or
    // hyphens, and a closing digit. Separators count towards that length.
    static const textmatch::Pattern shape(R"(^\+?[0-9][0-9 \-]{6,18}[0-9]\z)");
    return shape.found(text);
}

// Spaces and tabs off both ends; line breaks stay, so an address typed over two lines fails.
std::string trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    // Both positions are inclusive, hence the + 1: in " ab " they are 1 and 2, which gives a
    // length of 2.
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// The act with the recipient at index replaced by the owner's typed address; none when the act
// takes no such address there.
std::optional<AgentAction> retyped(const AgentAction& action, std::size_t index, const std::string& address) {
    const auto replace = [&](std::vector<Recipient>& list) {
        // The name stays, while the address is marked as coming from the owner's own words.
        list[index] = Recipient{list[index].name, address, Provenance::ownerWords};
    };
    const auto mail = [&](MailDraft draft) -> std::optional<MailDraft> {
        // The index runs through "to" and then on into "cc". With two "to" and one "cc"
        // recipients, index 2 is the "cc" one.
        std::vector<Recipient> joined = draft.to;
        joined.insert(joined.end(), draft.cc.begin(), draft.cc.end());
        if (index >= joined.size() || !isMailAddress(address)) return std::nullopt;
        replace(joined);
        // Replacing keeps the length, so the old size of "to" still marks where "cc" begins.
        const auto split = joined.begin() + static_cast<std::ptrdiff_t>(draft.to.size());
        draft.to.assign(joined.begin(), split);
        draft.cc.assign(split, joined.end());
        return draft;
    };
    if (const auto* prepare = std::get_if<AgentAction::MessagePrepare>(&action.value)) {
        // A prepared message takes a phone number or a mail address, whereas the mail acts take
        // only a mail address. The range test protects the indexing in replace.
        if (index >= prepare->to.size() || !(isPhoneNumber(address) || isMailAddress(address))) return std::nullopt;
        auto changed = *prepare;
        replace(changed.to);
        return AgentAction{std::move(changed)};
    }
    if (const auto* send = std::get_if<AgentAction::MailSend>(&action.value)) {
        auto draft = mail(send->draft);
        if (!draft) return std::nullopt;
        return AgentAction{AgentAction::MailSend{std::move(*draft)}};
    }
    if (const auto* reply = std::get_if<AgentAction::MailReply>(&action.value)) {
        auto draft = mail(reply->draft);
        if (!draft) return std::nullopt;
        return AgentAction{AgentAction::MailReply{std::move(*draft), reply->inReplyTo}};
    }
    return std::nullopt;
}

}  // namespace

void AgentCenter::sendMail(const MailDraft& mail, const std::string& id, std::optional<std::string> inReplyTo,
                           std::function<void(Executor::Performed)> done) {
    // Moves done into the window's callback, so it can be used once per call of sendMail. Each
    // path that uses it returns at once.
    const auto composeWindow = [&](const char* text) {
        hands.prepareMail(mail, [summary = tessel::L(text), done = std::move(done)](std::exception_ptr failed) {
            if (failed) return done(failed);
            done(PerformResult{summary, std::nullopt});
        });
    };
    if (!mail.accountID) return composeWindow("메일 쓰기 창을 열었어요. 보내기는 직접 눌러 주세요");

    const auto accounts = around.mailAccounts();
    // The account may have been switched off or removed since the card was made. The send then
    // fails and does not fall back to another account, because the card names this one.
    const auto account = std::find_if(accounts.begin(), accounts.end(),
                                      [&](const MailAccount& each) { return each.on && each.id() == *mail.accountID; });
    if (account == accounts.end()) {
        return done(failure(tessel::L("카드에 적힌 보내는 계정이 꺼져 있거나 없어요. 다시 부탁해 주세요.")));
    }
    switch (account->preset) {
        case MailPreset::gmail:
        case MailPreset::naver:
        case MailPreset::daum: return sendSMTP(mail, *account, id, std::move(inReplyTo), std::move(done));
        case MailPreset::icloud:
            if (inReplyTo) return composeWindow("메일 쓰기 창을 열었어요. 보내기는 직접 눌러 주세요");
            // A new iCloud mail would go through the Mail application, which this system does
            // not have: its fallback, the compose window, is the road.
            return composeWindow("iCloud 메일은 여기서 바로 보낼 수 없어서 쓰기 창을 열었어요. 보내기는 직접 눌러 주세요");
        case MailPreset::custom: return composeWindow("메일 쓰기 창을 열었어요. 보내기는 직접 눌러 주세요");
    }
}

void AgentCenter::sendSMTP(const MailDraft& mail, const MailAccount& account, const std::string& id,
                           std::optional<std::string> inReplyTo, std::function<void(Executor::Performed)> done) {
    // Carries the password from the loading step to the step after it. It stays empty when there
    // is none.
    auto password = std::make_shared<std::optional<std::string>>();
    auto load = [password, read = hands.password, account] { *password = read(account); };
    auto loaded = [this, alive = std::weak_ptr<char>(performAlive_), password, mail, account, id,
                   inReplyTo = std::move(inReplyTo), done = std::move(done)]() mutable {
        if (alive.expired()) return;
        if (!*password) {
            return done(failure(tessel::L("이 메일 계정의 앱 비밀번호가 없어요. 비서 설정 > 메일에서 다시 넣어 주세요.")));
        }
        std::optional<std::string> fromName;
        // The first remembered entry under this key becomes the sender's name. Without one the
        // mail is sent with no name given.
        for (const MemoryEntry& fact : memory.entries()) {
            if (fact.key == "이름") {
                fromName = fact.value;
                break;
            }
        }
        auto result = std::make_shared<MailSendResult>();
        // The job owns copies of all it needs and does not use this, so it can finish even if the
        // centre goes away meanwhile.
        auto send = [result, smtp = hands.smtp, mail, account, secret = std::move(**password), id, inReplyTo,
                     current = now(), fromName] {
            *result = smtp(mail, account, secret, id, inReplyTo, current, fromName);
        };
        // The loading step may still hold the shared slot, so it is emptied here and not left
        // until the last owner goes.
        password->reset();
        auto sent = [this, alive, result, mail, done = std::move(done)]() mutable {
            if (alive.expired()) return;
            if (std::holds_alternative<MailSendResult::Sent>(result->outcome)) {
                return done(PerformResult{tessel::L("%@에게 보냈어요", recipientList(mail)), std::nullopt});
            }
            // An unknown outcome is reported as its own kind and opens no compose window, since
            // the mail may have gone out and a second copy could follow.
            if (const auto* unknown = std::get_if<MailSendResult::Unknown>(&result->outcome)) {
                return done(std::make_exception_ptr(MailUnknown(unknown->message)));
            }
            const std::string reason =
                tessel::L("보내지 못해서 메일 쓰기 창으로 넘겼어요: %@", std::get<MailSendResult::Failed>(result->outcome).message);
            // The card fails with the send's reason whether or not the window opened.
            hands.prepareMail(mail, [reason, done = std::move(done)](std::exception_ptr) { done(failure(reason)); });
        };
        around.offload(std::move(send), std::move(sent));
    };
    around.offload(std::move(load), std::move(loaded));
}

void AgentCenter::approve(const std::string& id, std::function<void()> done) {
    const auto token = pending.approve(id, now());
    // No token means the approval was not granted, so nothing is run, but the caller is still told
    // that the call is over.
    if (!token) {
        if (done) done();
        return;
    }
    executor.run(id, token, recheckFor(id), perform(),
                 [this, alive = std::weak_ptr<char>(performAlive_), id, done = std::move(done)](CardState) {
                     // Only the goal update depends on the centre being alive. The caller's done
                     // runs either way.
                     if (!alive.expired()) goals.cardResolved(id);
                     if (done) done();
                 });
}

// Corrects one recipient by freezing a new card, not by editing the old one, so the changed act
// gets its own hash, checks, decision and expiry. An unknown card, a bad index or an unsuitable
// address leaves everything as it was.
void AgentCenter::retype(const std::string& id, int index, const std::string& address, std::function<void()> done) {
    const auto finish = [&done] {
        if (done) done();
    };
    const auto card = pending.get(id);
    // A negative index must be stopped here, because the cast below would turn it into a huge
    // unsigned number.
    if (!card || index < 0) return finish();
    const std::string typed = textmatch::lower(trimmedBlanks(address));
    auto changed = retyped(card->action, static_cast<std::size_t>(index), typed);
    if (!changed) return finish();
    const auto said = words.find(id);
    // The typed address joins the owner's earlier words, so the checks on the new card see it as
    // something the owner said.
    std::string ownerWords = (said != words.end() ? said->second : std::string()) + " " + typed;
    freeze(std::move(*changed), card->origin, ownerWords, around.ownAI(), std::nullopt, now(),
           [this, alive = std::weak_ptr<char>(performAlive_), id, ownerWords, done = std::move(done)](FrozenAction fresh) {
               if (alive.expired()) return;
               // Through the executor, so that a countdown of the old card stops too.
               executor.cancel(id);
               // The words and received texts are stored under the new id, because a later recheck
               // looks them up by card id.
               words[fresh.id] = ownerWords;
               if (const auto received = cardReceived.find(id); received != cardReceived.end()) {
                   cardReceived[fresh.id] = received->second;
               }
               // Recorded after the new card is stored, so the link from the old id leads to a
               // card that exists.
               replacedBy[id] = fresh.id;
               hands.replaceProposal(id, fresh.id);
               if (done) done();
           });
}

void AgentCenter::undo(const std::string& id, std::function<void()> done) {
    // Without an undo id there is nothing to take back, and the call ends with no notice.
    const auto undoID = undoIDFor(id);
    if (!undoID) {
        if (done) done();
        return;
    }
    hands.calendarUndo(*undoID, [this, alive = std::weak_ptr<char>(performAlive_), id,
                                 done = std::move(done)](std::exception_ptr failed) {
        if (alive.expired()) return;
        // A failed undo only tells the owner why. The card is not marked as undone and no line is
        // added to the audit log.
        if (failed) {
            around.appendMessage(
                ChatMessage::fresh(ChatMessage::Role::notice, tessel::L("되돌리지 못했어요: %@", described(failed))));
        } else if (const auto card = pending.get(id)) {
            undone_.insert(card->id);
            pending.audit().append(*card, "undone", tessel::L("되돌렸어요"), std::nullopt, now());
            around.appendMessage(ChatMessage::fresh(ChatMessage::Role::notice, tessel::L("되돌렸어요.")));
        }
        if (done) done();
    });
}

}  // namespace kettlemoor
