#include "Kettlemoor/Drift/DriftCenter.hpp"

#include <algorithm>
#include <cmath>

#include <unicode/calendar.h>

#include "Kettlemoor/Cleaner/Clean/Cleaner.hpp"
#include "Kettlemoor/Cleaner/Clean/CleanerRules.hpp"
#include "Kettlemoor/Models/DriftCalendar.hpp"
#include "Kettlemoor/Drift/DriftFiles.hpp"
#include "Kettlemoor/Drift/DriftRuleBook.hpp"
#include "Kettlemoor/Drift/DriftOwnAI.hpp"
#include "Kettlemoor/Drift/DriftX11Desk.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

using K = DriftSettings::Keys;
using tessel::L;

// The last `count` user-perceived characters.
// The last `count` characters of a memo, from the start of a line when a later line is kept: the
// end of a cut line would read as a different, wider rule ("news.alpha.example" as "alpha.example").
std::string lastLines(const std::string& text, std::size_t count) {
    const auto total = tessel::text::characterCount(text);
    if (total <= count) return text;
    const std::size_t cut = tessel::text::prefix(text, total - count).size();
    if (text[cut - 1] == '\n') return text.substr(cut);
    const auto newline = text.find('\n', cut);
    return text.substr(newline == std::string::npos ? cut : newline + 1);
}

std::string providerName(DriftOwnAI::Provider provider) {
    switch (provider) {
        case DriftOwnAI::Provider::claude: return "Claude";
        case DriftOwnAI::Provider::chatGPT: return "ChatGPT";
        case DriftOwnAI::Provider::gemini: return "Gemini";
    }
    return {};
}

}  // namespace

DriftCenter::DriftCenter(std::shared_ptr<platform::SettingsStore> defaults, platform::MainQueue& queue, DriftDesk& desk)
    : defaults_(std::move(defaults)),
      queue_(queue),
      desk_(desk),
      calendar_(driftcalendar::current()),
      settings_(DriftSettings::read(*defaults_)) {
    memoRules_ = DayMemo::parse(settings_.memo);
    watch_.needed = settings_.needed;
    // The records are read back so that a restart keeps the days already recorded.
    log_ = DriftFile::read();
    log_.prune(now(), *calendar_);
    day_ = DayFile::read();
    day_.prune(now(), settings_.dayKeep, *calendar_);
}

DriftCenter::~DriftCenter() = default;

DriftCenter& DriftCenter::shared() {
    static DriftCenter center = []() -> DriftCenter {
        // The program's own centre sends its day-record batches to the own AI; a test's sends none.
        DayAI::remote = DriftOwnAIRoad::remote();
        return {AppDefaults::store(), platform::MainQueue::shared(), DriftX11Desk::shared()};
    }();
    return center;
}

void DriftCenter::setCalendar(std::unique_ptr<icu::Calendar> calendar) { calendar_ = std::move(calendar); }

double DriftCenter::now() const { return queue_.clock().now(); }

void DriftCenter::announce(const std::function<void()>& change) {
    willChange.emit();
    change();
    didChange.emit();
}

void DriftCenter::storeBool(std::string_view key, bool value) { defaults_->set(key, value); }

void DriftCenter::storeStrings(std::string_view key, const std::vector<std::string>& values) {
    platform::SettingsValue::Array array(values.begin(), values.end());
    defaults_->set(key, std::move(array));
}

void DriftCenter::setOn(bool on) {
    announce([&] { settings_.on = on; });
    storeBool(K::on, on);
    refresh();
}

void DriftCenter::setWithTimer(bool on) {
    announce([&] { settings_.withTimer = on; });
    storeBool(K::withTimer, on);
    refresh();
}

void DriftCenter::setHoursOn(bool on) {
    announce([&] { settings_.hoursOn = on; });
    storeBool(K::hoursOn, on);
}

void DriftCenter::setHours(const DriftHours& hours) {
    announce([&] { settings_.hours = hours; });
    defaults_->set(K::hours, storedHours(hours));
}

void DriftCenter::assignTabs(bool on) {
    announce([&] { settings_.tabs = on; });
    storeBool(K::tabs, on);
    desk_.readTabs(on, DriftDesk::TabsCause::turned);
}

void DriftCenter::setDeniedBrowsers(std::vector<std::string> browsers) {
    announce([&] { settings_.deniedBrowsers = std::move(browsers); });
    storeStrings(K::deniedBrowsers, settings_.deniedBrowsers);
}

void DriftCenter::setNeeded(int needed) {
    announce([&] { settings_.needed = needed; });
    defaults_->set(K::needed, needed);
    watch_.needed = needed;
}

void DriftCenter::setProfile(std::string profile) {
    announce([&] { settings_.profile = std::move(profile); });
    defaults_->set(K::profile, tessel::text::prefix(settings_.profile, DriftSettings::profileStoredLength));
}

void DriftCenter::setLists(DriftLists lists) {
    announce([&] { settings_.lists = std::move(lists); });
    defaults_->set(K::lists, storedLists(settings_.lists));
}

void DriftCenter::setUseAI(bool on) {
    announce([&] { settings_.useAI = on; });
    storeBool(K::useAI, on);
}

void DriftCenter::setCat(bool on) {
    announce([&] { settings_.cat = on; });
    storeBool(K::cat, on);
    if (!on && pawUp_) {
        catLeave.emit();
        closeCard();
    }
    catUpdate.emit();
}

void DriftCenter::setCoat(DriftCoat coat) {
    announce([&] { settings_.coat = coat; });
    defaults_->set(K::coat, rawValue(coat));
    catUpdate.emit();
}

void DriftCenter::setCatSize(DriftCatSize size) {
    announce([&] { settings_.catSize = size; });
    defaults_->set(K::catSize, rawValue(size));
    catUpdate.emit();
}

void DriftCenter::setCatPlays(bool on) {
    announce([&] { settings_.catPlays = on; });
    storeBool(K::catPlays, on);
    catUpdate.emit();
}

void DriftCenter::assignPaw(bool on) {
    announce([&] { settings_.paw = on; });
    storeBool(K::paw, on);
}

void DriftCenter::setPawSeconds(double seconds) {
    // Clamped here too: a catch window of zero or less would close before the user could react.
    const double kept = std::isnan(seconds) ? 3.0
                                            : std::clamp(seconds, DriftSettings::pawSecondsMin, DriftSettings::pawSecondsMax);
    announce([&] { settings_.pawSeconds = kept; });
    defaults_->set(K::pawSeconds, kept);
}

void DriftCenter::setProtectedApps(std::vector<std::string> apps) {
    announce([&] { settings_.protectedApps = std::move(apps); });
    storeStrings(K::protectedApps, settings_.protectedApps);
}

void DriftCenter::setDayOn(bool on) {
    announce([&] { settings_.dayOn = on; });
    storeBool(K::dayOn, on);
    refresh();
    dayRingUpdate.emit();
}

void DriftCenter::setDayKeep(int days) {
    announce([&] {
        settings_.dayKeep = days;
        day_.prune(now(), days, *calendar_);
    });
    defaults_->set(K::dayKeep, days);
    DayFile::write(day_);
}

void DriftCenter::setVideoDrift(bool on) {
    announce([&] { settings_.videoDrift = on; });
    storeBool(K::videoDrift, on);
}

void DriftCenter::setDayRing(bool on) {
    announce([&] { settings_.dayRing = on; });
    storeBool(K::dayRing, on);
    dayRingUpdate.emit();
}

void DriftCenter::setMemo(std::string memo) {
    memo = lastLines(memo, DriftSettings::memoLength);
    announce([&] {
        settings_.memo = std::move(memo);
        memoRules_ = DayMemo::parse(settings_.memo);
    });
    defaults_->set(K::memo, settings_.memo);
}

void DriftCenter::assignDayAI(bool on) {
    const auto own = on ? desk_.ownAI() : std::nullopt;
    const std::string agreed = own ? DayAI::consentName(*own) : std::string();
    announce([&] {
        settings_.dayAI = on;
        settings_.dayAIFor = agreed;
    });
    storeBool(K::dayAI, on);
    if (agreed.empty()) {
        defaults_->remove(K::dayAIFor);
    } else {
        defaults_->set(K::dayAIFor, agreed);
    }
}

// Switches that ask first

void DriftCenter::setTabs(bool on) {
    if (!on) {
        assignTabs(false);
        return;
    }
    const bool agreed = desk_.ask({L("브라우저 탭도 볼까요?"),
                                   L("Firefox, Chrome, Chromium, Edge, Brave, Vivaldi, 웨일의 맨 앞 탭 주소와 제목을 10초마다 읽어 "
                                     "딴짓인지 판단해요. 컴퓨터 밖으로 보내지 않고, 기록에는 사이트 이름만 남겨요. 탭을 "
                                     "읽지 못한 브라우저는 앱 이름으로만 판단해요."),
                                   {L("계속"), L("취소")}});
    if (!agreed) return;
    assignTabs(true);
    setDeniedBrowsers({});
    for (const auto& app : desk_.runningApps()) {
        if (!DriftRuleBook::browser(app.id) || desk_.hasEnded(app)) continue;
        // One probe read, so that the desktop can ask for its permission at once.
        const std::weak_ptr<bool> alive = alive_;
        desk_.readTab(app.id, [this, alive, id = app.id](std::optional<DriftDesk::Tab>, bool denied) {
            if (alive.expired()) return;
            if (denied) noteDenied(id);
        });
        break;
    }
}

void DriftCenter::setPaw(bool on) {
    if (!on) {
        assignPaw(false);
        if (pawUp_) {
            catLeave.emit();
            closeCard();
        }
        return;
    }
    const bool agreed = desk_.ask({L("고양이가 딴짓 창을 닫게 할까요?"),
                                   L("딴짓이 확정되면 고양이가 달려와 앞발을 들어요. 몇 초 안에 고양이를 누르면 그대로 "
                                     "두고, 못 잡으면 브라우저는 그 탭만, 앱은 정상 종료로 닫아요(저장 안 한 문서는 앱이 "
                                     "물어봐요). 강제 종료는 하지 않고, 보호 목록 앱, 통화·화면 공유 중, 재생·녹화 중인 "
                                     "앱은 건드리지 않아요."),
                                   {L("켜기"), L("취소")}});
    if (agreed) assignPaw(true);
}

void DriftCenter::setDayAI(bool on) {
    if (!on) {
        assignDayAI(false);
        unknown_.clear();
        return;
    }
    const auto own = desk_.ownAI();
    if (!own) {
        desk_.ask({L("먼저 내 AI를 연결해 주세요"),
                   L("비서 설정의 'AI 엔진'에서 Claude, ChatGPT, Gemini 중 하나를 연결하면 쓸 수 있어요. 그 전까지는 이 "
                     "컴퓨터 안의 규칙으로만 판단해요."),
                   {L("알겠어요")}});
        return;
    }
    const auto name = providerName(own->provider);
    const bool allowed = own->provider == DriftOwnAI::Provider::claude || !own->commandLine;
    if (!allowed) {
        desk_.ask({name + L(" 구독 계정으로는 하루 기록을 맡길 수 없어요"),
                   L("탭 제목은 어느 사이트든 쓸 수 있어서, 읽기 도구를 가진 ") + name +
                       L(" 프로그램에 보내면 제목 속 지시를 따를 수 있어요. 비서 설정의 'AI 엔진'에서 연결 방법을 API 키로 "
                         "바꾸거나 Claude를 고르면 쓸 수 있어요. 그 전까지는 이 컴퓨터 안의 규칙으로만 판단해요."),
                   {L("알겠어요")}});
        return;
    }
    const bool agreed =
        desk_.ask({L("하루 기록 분류를 ") + name + L("에 맡길까요?"),
                   L("규칙이 모르는 화면만 3분에 한 번, 최대 8개씩 묶어서 보내요. 보내는 것: 앱 이름, 사이트 도메인(예: ") +
                       "youtube.com" +
                       L("), 탭 제목, 업무 프로필, 내 기준 메모. 주소의 나머지(경로, 검색어), 화면, 스크린샷은 보내지 "
                         "않아요. 요금과 보관은 ") +
                       name + L(" 방침을 따르고, 실패하면 이 컴퓨터의 규칙으로 판단해요. 언제든 끌 수 있어요."),
                   {L("동의하고 켜기"), L("취소")}});
    if (agreed) assignDayAI(true);
}

void DriftCenter::protect(const std::string& app) {
    const auto id = tessel::text::trimmed(app);
    const auto& apps = settings_.protectedApps;
    if (id.empty() || std::find(apps.begin(), apps.end(), id) != apps.end()) return;
    auto next = apps;
    next.push_back(id);
    setProtectedApps(std::move(next));
}

void DriftCenter::unprotect(const std::string& app) {
    auto next = settings_.protectedApps;
    std::erase(next, app);
    setProtectedApps(std::move(next));
}

std::set<std::string> DriftCenter::protectedSet() const {
    auto result = CleanerRules::defaultProtected();
    // The cleaner's list is the user's own, whichever store this centre was built over.
    result.merge(Cleaner::protectedIDs(*AppDefaults::store()));
    result.insert(settings_.protectedApps.begin(), settings_.protectedApps.end());
    return result;
}

void DriftCenter::clearLog() {
    announce([&] { log_ = {}; });
    auto lists = settings_.lists;
    lists.corrections.clear();
    setLists(std::move(lists));
    DriftFile::write(log_);
}

void DriftCenter::qaShowDay(DayLog day, bool on, bool ai) {
    announce([&] { day_ = std::move(day); });
    setDayOn(on);
    assignDayAI(ai);
    timer_.reset();
}

void DriftCenter::qaShowGuard(DriftLog log, std::optional<DriftTarget> lastFocus) {
    announce([&] {
        log_ = std::move(log);
        lastFocus_ = std::move(lastFocus);
        card_.reset();
    });
    timer_.reset();
}

void DriftCenter::setPawUp(bool up) {
    announce([&] { pawUp_ = up; });
}

}  // namespace kettlemoor
