/*
 * Runs one web step in the agent's browser and returns either a success text or an AgentFailure
 * wrapped in an exception pointer, so expected refusals are returned rather than thrown. The
 * browser is made on first use and kept for later steps. Acts on a page element happen only after
 * its signature matches the step's, and text to be entered or chosen is screened for secrets once
 * memory placeholders are filled in.
 */
#include <QUrl>

#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"
#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Agent/Center/AgentFailure.hpp"
#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using tessel::L;

std::shared_ptr<AgentBrowsing> AgentCenter::chatBrowser() {
    // The switch is read on every call: turning it off withholds the browser at once, though an
    // instance already made stays stored and is returned when the switch is on again.
    if (!browserOn.get()) return nullptr;
    if (!chatBrowser_ && runServices.makeBrowser) chatBrowser_ = runServices.makeBrowser();
    return chatBrowser_;
}

Executor::Performed AgentCenter::performWeb(const WebStep& step) {
    const auto failed = [](const std::string& message) { return std::make_exception_ptr(AgentFailure(message)); };
    const auto browser = chatBrowser();
    if (!browser) return failed(L("에이전트 브라우저가 꺼져 있어요"));
    try {
        if (step.kind == WebStep::Kind::open) {
            const QUrl url(QString::fromStdString(step.pageURL), QUrl::StrictMode);
            // An address without a scheme, such as "example.com/a", parses as relative and is
            // refused here.
            if (!url.isValid() || url.isRelative()) return failed(L("열 수 없는 주소예요"));
            browser->open(step.pageURL);
            const auto host = url.host().toStdString();
            // An address with no host, such as "about:blank", is shown whole.
            return PerformResult{L("%@ 열었어요", host.empty() ? step.pageURL : host), std::nullopt};
        }
        if (!step.ref || !step.signature) return failed(L("누를 곳을 찾지 못했어요"));
        // The card was made for one element; a page that no longer shows it gets nothing done.
        if (browser->signature(*step.ref) != step.signature) {
            return failed(L("페이지가 바뀌어서 하지 않았어요. 다시 부탁해 주세요"));
        }
        if (step.kind == WebStep::Kind::click) {
            browser->click(*step.ref);
            return PerformResult{L("'%@' 눌렀어요", step.label), std::nullopt};
        }
        // Filling comes before the secret check so that a remembered value is screened too, not
        // just its placeholder.
        const auto value = memory.filled(step.value.value_or(""));
        const bool secret = !AgentGuard::secrets(value).empty();
        if (step.kind == WebStep::Kind::type) {
            if (secret) return failed(L("카드번호·인증번호 같은 값은 입력하지 않아요"));
            browser->type(*step.ref, value, step.submit.value_or(false));
            return PerformResult{L("'%@'에 입력했어요", step.label), std::nullopt};
        }
        if (secret) return failed(L("카드번호·인증번호 같은 값은 고르지 않아요"));
        browser->select(*step.ref, value);
        return PerformResult{L("'%@'에서 골랐어요", step.label), std::nullopt};
    } catch (const BrowserError& error) {
        return failed(error.message());
    }
}

void AgentCenter::handOffAlert() {
    if (!phoneHands.on() || !runServices.ownerAway()) return;
    // The owner at the computer sees the browser window the hand-off brought forward.
    phoneHands.plain(L("브램블윅"), L("브라우저에서 직접 할 차례예요. 컴퓨터에서 이어서 해 주세요."));
}

}  // namespace kettlemoor
