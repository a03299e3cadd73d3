/*
 * Draws the user's mail accounts and the form that adds one, and carries what is typed to the
 * accounts store. What the page remembers sits in one shared State: the bindings and actions write
 * to it and emit its signal, which the page passes on as its own. A change in the store takes the
 * same road, so a listener has one signal to follow and can then ask for a fresh body(). Form
 * fields go through setForm, which also keeps them in the popover memory; the passwords typed stay
 * in the State alone.
 */
#include "Kettlemoor/UI/Assistant/Settings/MailAccountsPage.hpp"

#include <charconv>
#include <limits>
#include <utility>
#include <vector>

#include "Kettlemoor/Mail/InboxSettings.hpp"
#include "Kettlemoor/UI/Assistant/Settings/CheckRow.hpp"
#include "Kettlemoor/UI/Assistant/Settings/TimeOfDay.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Color.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

namespace {

// The four services take IMAP over TLS on its standard port; only a server of the user's own
// choosing takes the port typed for it.
constexpr int servicePort = 993;

View small(const std::string& text, const Color& color) {
    return Text(text).font(Font::system(11)).foregroundColor(color).fixedSize(false, true);
}

}  // namespace

// The memory is written before the signal goes out, so whoever redraws on it finds the form and
// its remembered draft equal.
void MailAccountsPage::State::setForm(Form next) {
    form = std::move(next);
    services.memory.mailDraft = form;
    changed.emit();
}

MailAccountsPage::MailAccountsPage(Services services) : state_(std::make_shared<State>(std::move(services))) {
    // Takes up the draft an earlier page left, including whether the form was open. It is set
    // directly, since it comes from the memory that setForm would write.
    state_->form = state_->services.memory.mailDraft;
    relay_ = state_->changed.connect([this] { changed.emit(); });
    // The model's didChange is null unless someone sets it, so a model without a signal is
    // accepted. The store's signal is passed to the State's rather than straight to the page's, so
    // relay_ remains the one way out.
    if (state_->services.mail.didChange) {
        storeWatch_ = state_->services.mail.didChange->connect([state = state_] { state->changed.emit(); });
    }
}

// from_chars takes a leading minus but no plus, so one plus is removed by hand first: "+993" gives
// 993 and "-5" gives -5. What is left must not begin with another sign, so "++5" and "+-5" give 0,
// as does a lone "+".
int MailAccountsPage::portNumber(std::string_view text) {
    const bool plus = !text.empty() && text.front() == '+';
    if (plus) text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-')) return 0;
    // Read wider than int so that a number too large for int is noticed and not cut short:
    // "3000000000" fits here, fails the range test and gives 0. Text left over after the digits,
    // as in "993x", also gives 0, and so does a leading space, which from_chars does not skip.
    long long value = 0;
    const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (problem != std::errc() || end != text.data() + text.size()) return 0;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(value);
}

std::optional<std::string_view> MailAccountsPage::appPasswordPage(MailPreset preset) {
    // There is no default case, so a compiler that warns about unhandled enum values points here
    // when a preset is added. The return after the switch serves a value outside the enum.
    switch (preset) {
    case MailPreset::gmail: return "https://myaccount.google.com/apppasswords";
    case MailPreset::naver: return "https://nid.naver.com/user2/help/myInfo";
    case MailPreset::daum: return "https://accounts.kakao.com/weblogin/account";
    case MailPreset::icloud: return "https://account.apple.com/";
    case MailPreset::custom: return std::nullopt;
    }
    return std::nullopt;
}

void MailAccountsPage::add(const std::shared_ptr<State>& state) {
    const Form& form = state->form;
    // The button is disabled in the same cases, but add() is public and can be called without it.
    // Setting busy before the store is asked is what turns a second call away while the first one
    // runs.
    if (state->busy || form.user.empty() || state->password.empty()) return;
    state->busy = true;
    state->error.reset();
    state->changed.emit();
    // The form keeps a host and port typed earlier for a custom server even after another service
    // is picked, so they are passed on only for custom. The others get no host and port 993.
    const bool custom = form.preset == MailPreset::custom;
    const int port = custom ? portNumber(form.port) : servicePort;
    const std::optional<std::string> host = custom ? std::optional(form.host) : std::nullopt;
    state->services.mail.add(form.preset, form.user, state->password, host, port,
                             [state](std::optional<std::string> message) {
                                 // busy is cleared before either redraw, or the button would stay
                                 // disabled. A failure keeps the form and password for another
                                 // try. On success the password goes first, because setForm emits
                                 // and the redraw must already find the field empty.
                                 state->error = std::move(message);
                                 state->busy = false;
                                 if (state->error) {
                                     state->changed.emit();
                                     return;
                                 }
                                 state->password.clear();
                                 state->setForm({});
                             });
}

void MailAccountsPage::retry(const std::shared_ptr<State>& state, const std::string& id) {
    const auto typed = state->retry.find(id);
    // With nothing typed the store is handed an empty password. The button is disabled then, so
    // this happens only through the public retry().
    const std::string password = typed == state->retry.end() ? std::string() : typed->second;
    state->services.mail.retry(id, password, [state, id](std::optional<std::string> message) {
        // The message is not shown from here: the account's status line draws its words from the
        // store's status. The typed password stays, so it can be corrected, and is dropped only
        // once the login worked.
        if (message) return;
        state->retry.erase(id);
        state->changed.emit();
    });
}

void MailAccountsPage::askRemoval(const std::shared_ptr<State>& state, const MailAccount& account) {
    state->removing = account;
    state->changed.emit();
    state->services.confirmRemoval(L("%@ 계정을 뺄까요?", account.user), L("이 컴퓨터 키링에 저장한 앱 비밀번호도 함께 지워요."),
                                   [state, id = account.id()](bool remove) {
                                       if (remove) {
                                           state->services.mail.remove(id);
                                           // A password typed for the removed account goes with
                                           // it, so it cannot turn up again under the same id.
                                           state->retry.erase(id);
                                       }
                                       state->removing.reset();
                                       state->changed.emit();
                                   });
}

View MailAccountsPage::appPasswordButton(MailPreset preset) const {
    const auto page = appPasswordPage(preset);
    // A custom server has no such page, so an empty view takes the button's place in the row.
    if (!page) return View();
    auto state = state_;
    return Button(L("발급 페이지 열기"), [state, url = std::string(*page)] { state->services.openLink(url, "mail"); })
        .controlSize(ControlSize::small);
}

View MailAccountsPage::header() const {
    auto state = state_;
    // Opening and closing goes through setForm, so a later page finds the form as it was left.
    // Only the error is dropped; the typed fields stay.
    const auto toggleForm = [state] {
        Form next = state->form;
        next.adding = !next.adding;
        state->error.reset();
        state->setForm(std::move(next));
    };
    return HStack(8, Alignment::center,
                  {Text(L("새 메일 알림")).font(Font::system(12)), Spacer(),
                   Button(state->form.adding ? L("닫기") : L("계정 추가"), toggleForm).controlSize(ControlSize::small)});
}

View MailAccountsPage::statusLine(const MailAccount& account) const {
    auto state = state_;
    const std::string id = account.id();
    const auto status = state->services.mail.status(id);
    if (!status) return small(L("곧 처음 확인해요. 이미 와 있던 메일은 말하지 않아요."), Color::secondary);
    switch (status->kind) {
    case MailStatus::Kind::checking: return small(L("확인하는 중…"), Color::secondary);
    case MailStatus::Kind::ok: return small(L("확인함 %@", TimeOfDay::shortTime(status->date)), Color::secondary);
    case MailStatus::Kind::network: return small(status->message, Color::warn);
    // A refused login is the one state the user can mend here, so it leaves the switch and gets
    // the message together with a field for a new password.
    case MailStatus::Kind::login: break;
    }
    const auto typed = state->retry.find(id);
    const bool empty = typed == state->retry.end() || typed->second.empty();
    // Looks the id up afresh on each read instead of keeping the iterator above, since a
    // successful retry or a removal erases the entry while this binding may still be held.
    const Binding<std::string> password{[state, id] {
                                            const auto found = state->retry.find(id);
                                            return found == state->retry.end() ? std::string() : found->second;
                                        },
                                        [state, id](std::string text) {
                                            state->retry[id] = std::move(text);
                                            state->changed.emit();
                                        }};
    return VStack(4, Alignment::leading,
                  {
                      small(status->message, Color::warn),
                      HStack(6, Alignment::center,
                             {SecureField(L("새 앱 비밀번호"), password).controlSize(ControlSize::small),
                              Button(L("다시 연결"), [state, id] { retry(state, id); })
                                  .controlSize(ControlSize::small)
                                  .disabled(empty),
                              appPasswordButton(account.preset)}),
                  });
}

View MailAccountsPage::accountBlock(const MailAccount& account) const {
    auto state = state_;
    const std::string label = state->services.mail.label(account);
    // The getter gives the value from the account copy being drawn. A flip goes to the store only,
    // and the switch shows the new state once the store's signal has led to a redraw with fresh
    // accounts.
    const Binding<bool> on{[account] { return account.on; },
                           [state, id = account.id()](bool value) { state->services.mail.setOn(id, value); }};
    return VStack(4, Alignment::leading,
                  {
                      HStack(8, Alignment::center,
                             {VStack(1, Alignment::leading,
                                     {Text(label).font(Font::system(12)),
                                      Text(account.user).font(Font::system(10)).foregroundColor(Color::secondary)}),
                              Spacer(),
                              Button(L("삭제"), [state, account] { askRemoval(state, account); }).controlSize(ControlSize::small),
                              Toggle(label, on).labelsHidden().controlSize(ControlSize::mini)}),
                      // An account switched off has a status only when its removal failed.
                      when(account.on || state->services.mail.status(account.id()).has_value(),
                           [&] { return statusLine(account); }),
                  })
        .id("mail-account:" + account.id());
}

View MailAccountsPage::addForm() const {
    auto state = state_;
    const Form& form = state->form;
    // One helper serves the form's text fields, picked by member pointer. A keystroke copies the
    // whole form, changes that one member and hands the copy to setForm, so the draft in memory
    // keeps up with the typing.
    const auto field = [state](std::string Form::*member) {
        return Binding<std::string>{[state, member] { return state->form.*member; },
                                    [state, member](std::string text) {
                                        Form next = state->form;
                                        next.*member = std::move(text);
                                        state->setForm(std::move(next));
                                    }};
    };
    // An error belongs to the service it came from, so choosing another clears it. The address,
    // host and port stay.
    const Binding<MailPreset> preset{[state] { return state->form.preset; },
                                     [state](MailPreset chosen) {
                                         Form next = state->form;
                                         next.preset = chosen;
                                         state->error.reset();
                                         state->setForm(std::move(next));
                                     }};
    // Written to the State directly and not through setForm, which copies what it is given into
    // the popover memory.
    const Binding<std::string> password{[state] { return state->password; },
                                        [state](std::string text) {
                                            state->password = std::move(text);
                                            state->changed.emit();
                                        }};
    std::vector<std::pair<std::string, MailPreset>> presets;
    for (const auto p : tessel::allCases<MailPreset>()) presets.emplace_back(title(p), p);
    const bool custom = form.preset == MailPreset::custom;
    // The same conditions as the guard in add(); change the two together, or the button will offer
    // a press that does nothing.
    const bool ready = !state->busy && !form.user.empty() && !state->password.empty();
    return VStack(6, Alignment::leading,
                  {
                      Picker(L("메일"), preset, std::move(presets)).controlSize(ControlSize::small),
                      small(help(form.preset), Color::secondary),
                      HStack(6, Alignment::center, {appPasswordButton(form.preset), Spacer()}),
                      TextField(form.preset == MailPreset::naver ? L("네이버 ID 또는 주소") : L("메일 주소"), field(&Form::user))
                          .controlSize(ControlSize::small),
                      SecureField(L("앱 비밀번호"), password).controlSize(ControlSize::small),
                      when(custom,
                           [&] {
                               return HStack(6, Alignment::center,
                                             {TextField(L("IMAP 서버 (imap.example.com)"), field(&Form::host))
                                                  .controlSize(ControlSize::small),
                                              TextField(L("포트"), field(&Form::port)).controlSize(ControlSize::small).frame(56, std::nullopt)});
                           }),
                      when(state->error.has_value(), [&] { return small(*state->error, Color::warn); }),
                      HStack(6, Alignment::center,
                             {Spacer(), Button(state->busy ? L("연결하는 중…") : L("연결하고 추가"), [state] { add(state); })
                                            .controlSize(ControlSize::small)
                                            .disabled(!ready)}),
                  })
        .padding(8)
        .background(RoundedRectangle(8, Corners::continuous).fill(Color::primary.opacity(0.04)));
}

View MailAccountsPage::body() const {
    auto state = state_;
    const auto accounts = state->services.mail.accounts();
    std::vector<View> rows{header()};
    for (const auto& account : accounts) rows.push_back(accountBlock(account));
    if (state->form.adding) rows.push_back(addForm());
    // The switch for saying subjects is offered only when there is an account for it to act on and
    // the assistant's own alerts are off.
    if (!accounts.empty() && !state->services.mailAlerts()) {
        InboxSettings& inbox = state->services.inbox;
        rows.push_back(SettingsRows::check(
            L("메일 제목도 말하기"), {[&inbox] { return inbox.mailSubject(); }, [&inbox](bool on) { inbox.setMailSubject(on); }}));
    }
    rows.push_back(small(L("Gmail·네이버·다음·iCloud 메일을 메일 앱 없이 2분마다 확인해서 보낸 사람과 제목만 말해 줘요. 메일을 읽음으로 바꾸지 않고, 앱 비밀번호는 이 컴퓨터의 키링에만 저장해요."),
                         Color::secondary));
    return VStack(6, Alignment::leading, std::move(rows));
}

}  // namespace kettlemoor
