#include "Kettlemoor/Drift/DriftCLI.hpp"

#include <iostream>

#include "Desktop/EventLoopTurn.hpp"
#include "Kettlemoor/Drift/DriftCenter.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"

namespace kettlemoor {

namespace {

constexpr std::string_view targetPrefix = "qa.bramblewick.";
constexpr double endWait = 5;
constexpr double pumpSlice = 0.1;
// A host tries the program's socket every 2 s.
constexpr double hostWait = 2.5;

const char* word(bool value) { return value ? "true" : "false"; }

std::string_view refusal(DriftCenter::CloseRefusal why) {
    using R = DriftCenter::CloseRefusal;
    switch (why) {
        case R::noTab: return "탭 주소를 알 수 없음";
        case R::notFront: return "맨 앞 창이 아님";
        case R::noProcess: return "프로세스를 알 수 없음";
        case R::noWindow: return "닫기를 물어볼 창이 없음";
        case R::essential: return "꼭 필요한 앱";
        case R::protectedApp: return "보호됨";
        case R::alwaysOpen: return "늘 열어 두는 앱";
        case R::call: return "통화 앱";
        case R::inUse: return "재생·작업 중";
        case R::meeting: return "회의나 화면 공유 중";
    }
    return "보호됨";
}

}  // namespace

namespace {

// The front tab of the browser in front, or none; prints why the tab is not read.
std::optional<DriftDesk::Tab> readFrontTab(DriftCenter& center, const std::string& browserId, std::ostream& out,
                                           const DriftCLI::Pump& pump) {
    DriftDesk& desk = center.desk();
    const auto& clock = center.queue().clock();
    if (center.settings().tabs) desk.readTabs(true, DriftDesk::TabsCause::stored);
    const double deadline = clock.now() + hostWait;
    while (center.settings().tabs && !desk.readsTabs(browserId) && clock.now() < deadline) pump(pumpSlice);
    if (!center.settings().tabs || !desk.readsTabs(browserId)) {
        out << "탭 읽기 없음: 브라우저 확장이 응답하지 않아 앱 단위로만 봐요\n";
        return std::nullopt;
    }
    std::optional<std::pair<std::optional<DriftDesk::Tab>, bool>> read;
    desk.readTab(browserId, [&read](std::optional<DriftDesk::Tab> tab, bool denied) { read.emplace(std::move(tab), denied); });
    while (!read) pump(pumpSlice);
    if (read->second) out << "자동화 권한 없음: 앱 단위로만 봐요\n";
    return read->first;
}

}  // namespace

int DriftCLI::dryRun(const Arguments& arguments, DriftCenter& center, std::ostream& out, const Pump& pump) {
    const auto front = center.desk().frontApp();
    if (!front || front->id.empty()) {
        out << "맨 앞 앱 없음\n";
        return 1;
    }
    DriftSample sample{center.queue().clock().now(), front->id, front->name.empty() ? front->id : front->name,
                       std::nullopt, std::nullopt};
    if (arguments.has("--tabs") && DriftRuleBook::browser(front->id)) {
        if (const auto tab = readFrontTab(center, front->id, out, pump)) {
            sample.url = tab->url;
            sample.title = tab->title;
        }
    }

    const auto rule = center.rule(sample);
    const std::string ruleWord = rule ? std::string(driftLabelName(*rule)) : "모름";
    const std::string verdict = rule ? ruleWord : "neutral";
    const auto site = sample.url ? DriftRuleBook::host(*sample.url) : std::nullopt;
    out << "앱 " << sample.app << " · 사이트 " << site.value_or("-") << " · 규칙 " << ruleWord << " · 판정 " << verdict
        << "\n";

    out << "발로 닫기: ";
    if (const auto why = center.closeRefusal(sample)) {
        out << refusal(*why) << ", 닫지 않음";
    } else {
        out << (sample.url ? "그 탭만 닫을 수 있음" : "앱 정상 종료 가능");
    }
    out << " (드라이런: 닫지 않음)\n";
    return 0;
}

int DriftCLI::qaTerminate(const Arguments& arguments, DriftCenter& center, std::ostream& out, std::ostream& err,
                          const Pump& pump) {
    const auto target = arguments.valueAfter("--drift-qa-terminate");
    if (!target || !target->starts_with(targetPrefix)) {
        err << "사용법: Kettlemoor --drift-qa-terminate qa.bramblewick.<도우미>\n";
        return 2;
    }
    const auto& clock = center.queue().clock();
    const DriftSample sample{clock.now(), *target, *target, std::nullopt, std::nullopt};
    DriftDesk& desk = center.desk();

    const auto front = desk.frontApp();
    const bool closable = center.closable(sample);
    out << "맨 앞 " << (front && !front->id.empty() ? front->id : "-") << " · 닫을 수 있음 " << word(closable) << "\n";
    if (!closable) return 1;

    const auto held = desk.frontApp();
    const bool asked = DriftCenter::terminate(desk, *target);
    bool ended = false;
    if (held) {
        const double deadline = clock.now() + endWait;
        while (clock.now() < deadline && !(ended = desk.hasEnded(*held))) pump(pumpSlice);
        ended = ended || desk.hasEnded(*held);
    }
    out << "terminate " << word(asked) << " · 종료됨 " << word(ended) << "\n";
    return ended ? 0 : 1;
}

int DriftCLI::runDryRun(const Arguments& arguments) {
    DriftCenter::dryRun = true;
    return dryRun(arguments, DriftCenter::shared(), std::cout, desktop::turnEventLoop);
}

int DriftCLI::runQATerminate(const Arguments& arguments) {
    return qaTerminate(arguments, DriftCenter::shared(), std::cout, std::cerr, desktop::turnEventLoop);
}

}  // namespace kettlemoor
