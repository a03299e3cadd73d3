#include "Kettlemoor/UI/Day/DaySection.hpp"

#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Day/DaySavePanel.hpp"
#include "Kettlemoor/UI/Day/DayWindow.hpp"
#include "Kettlemoor/UI/Drift/DriftColors.hpp"
#include "Kettlemoor/UI/Components/PaletteAccent.hpp"
#include "Kettlemoor/UI/Drift/TintedPanel.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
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

constexpr double largeText = 1.15;
constexpr std::string_view videoSite = "youtube.com";

std::string providerName(const std::optional<DriftOwnAI>& ai) {
    if (!ai) return L("내 AI");
    switch (ai->provider) {
        case DriftOwnAI::Provider::claude: return "Claude";
        case DriftOwnAI::Provider::chatGPT: return "ChatGPT";
        case DriftOwnAI::Provider::gemini: return "Gemini";
    }
    return L("내 AI");
}

}  // namespace

DaySection::DaySection(DriftCenter& center, const AppSettings& settings, double now)
    : center_(center), settings_(settings), now_(now), pieces_(center, settings, now) {
    installDaySavePanel();
}

double DaySection::scale() const { return settings_.settingsTextLarge.get() ? largeText : 1.0; }

std::optional<Color> DaySection::tint() const { return kettlemoor::tint(settings_.palette.get(), DesktopTool::drift); }

DaySection::AILines DaySection::aiLines(bool dayAI, bool agreed, const std::optional<DriftOwnAI>& ai,
                                        const std::optional<std::string>& failure) {
    const std::string name = providerName(ai);
    // This desktop has no on-device model: without the owner's AI only the rules judge.
    const std::string nothingSent = L("규칙으로만 판단해요. 이 컴퓨터에는 기기 안에서 도는 AI가 없어요. 아무것도 보내지 않아요.");
    if (!dayAI) return {nothingSent, std::nullopt};
    // A refused program says why itself; any other AI than the one agreed to gets nothing.
    const bool refused = ai && !DayAI::allowed(*ai);
    if (!agreed && !refused) {
        return {nothingSent, L("동의한 뒤로 내 AI가 바뀌어서 보내지 않아요. 껐다 다시 켜면 지금 AI에 맡길지 물어봐요.")};
    }
    AILines lines;
    lines.first = L("규칙이 모르는 화면만 3분에 한 번 묶어서 %@에 보내요. 앱 이름·도메인·탭 제목, 업무 프로필, 내 기준 메모만 가요.", name);
    if (refused)
        lines.warning = L("%@ 구독 계정은 읽기 도구가 있어 탭 제목 속 지시를 따를 수 있어서 보내지 않아요. API 키나 Claude로 바꾸면 보내요.", name);
    else if (failure)
        lines.warning = *failure;
    return lines;
}

View DaySection::row(const std::string& title, std::vector<View> content) const {
    return pieces_.row(title, VStack(2, Alignment::leading, std::move(content)));
}

View DaySection::header() const {
    const double k = scale();
    const auto cardTint = tint();
    DriftCenter& center = center_;
    return HStack(8, Alignment::center,
                  {
                      Text("⏱")
                          .font(Font::system(14 * k))
                          .frame(26 * k, 26 * k)
                          .background(Circle().fill(cardTint ? cardTint->opacity(0.25) : Color::primary.opacity(0.08)))
                          .accessibilityHidden(),
                      Text(L("하루 기록")).font(Font::system(13 * k, FontWeight::bold, FontDesign::rounded)),
                      Spacer(),
                      Toggle(L("하루 기록"), {[&center] { return center.settings().dayOn; }, [&center](bool on) { center.setDayOn(on); }})
                          .labelsHidden()
                          .controlSize(ControlSize::small)
                          .tint(cardTint.value_or(Color::accent))
                          .id("day.on"),
                  });
}

View DaySection::memoEditor() {
    const double k = scale();
    DriftCenter& center = center_;
    const bool empty = center.settings().memo.empty();
    return VStack(4, Alignment::leading,
                  {
                      HStack(0, {Text(L("내 기준")).font(Font::system(12 * k)).foregroundColor(Color::secondary), Spacer(),
                                 Button(L("지우기"), [&center] { center.setMemo(""); })
                                     .controlSize(ControlSize::mini)
                                     .disabled(empty)
                                     .id("day.memo.clear")}),
                      TextEditor({[&center] { return center.settings().memo; }, [&center](std::string memo) { center.setMemo(std::move(memo)); }})
                          .font(Font::system(11 * k))
                          .padding(4)
                          .frame(std::nullopt, 76)
                          .background(RoundedRectangle(6).fill(Color::primary.opacity(0.06)))
                          .accessibilityLabel(L("내 기준"))
                          .id("day.memo"),
                      Text(L("타임라인에서 라벨을 고칠 때마다 한 줄씩 쌓여요. 직접 써도 돼요. 예: %@ · 제목에 \"피그마\" → 집중", videoSite))
                          .font(Font::system(10 * k))
                          .foregroundColor(Color::secondary)
                          .fixedSize(false, true),
                  });
}

View DaySection::options() {
    const double k = scale();
    DriftCenter& center = center_;
    const auto& s = center.settings();
    const Font small = Font::system(10 * k);
    const auto note = [&](const std::string& text) {
        return Text(text).font(small).foregroundColor(Color::secondary).fixedSize(false, true);
    };
    const DaySummary today(center.day().day(now_, center.calendar()));
    const AILines ai = aiLines(s.dayAI, center.dayAIAgreed(), center.desk().ownAI(), center.dayAIFailure());
    const bool hasBlocks = !center.day().blocks.empty();
    return VStack(7, Alignment::leading,
                  {
                      row(L("타임라인"),
                          {Button(L("오늘 타임라인 열기"), [] { DayWindow::open(); }).controlSize(ControlSize::small).id("day.open"),
                           Text(L("오늘 집중 %@ · 딴짓 %@", DayLog::duration(today.focus), DayLog::duration(today.drift)))
                               .font(Font::system(11 * k))
                               .foregroundColor(Color::secondary)
                               .monospacedDigit()}),
                      row(L("브라우저 탭"),
                          {pieces_.onOff(L("브라우저 탭 보기"),
                                         {[&center] { return center.settings().tabs; }, [&center](bool on) { center.setTabs(on); }}),
                           note(L("켜야 같은 사이트에서도 강의 영상과 쇼츠를 구분해요"))}),
                      row(L("그 외 영상"),
                          {Picker<bool>(L("그 외 영상"),
                                        {[&center] { return center.settings().videoDrift; }, [&center](bool on) { center.setVideoDrift(on); }},
                                        {{L("딴짓"), true}, {L("중립"), false}}, PickerStyle::segmented)
                               .controlSize(ControlSize::small)
                               .frame(140, std::nullopt)
                               .id("day.videoDrift")}),
                      note(L("쇼츠·릴스·틱톡은 딴짓, 제목에 강의·튜토리얼·코딩처럼 배우는 말이나 업무 프로필 단어가 있는 영상은 집중이에요. "
                             "네이버·다음 뉴스, 카페, 블로그도 주소와 제목으로 나눠요.")),
                      row(L("AI 분류"),
                          {Picker<bool>(L("AI 분류"),
                                        {[&center] { return center.settings().dayAI; }, [&center](bool on) { center.setDayAI(on); }},
                                        {{L("규칙으로만"), false}, {L("내 AI 연결"), true}}, PickerStyle::segmented)
                               .controlSize(ControlSize::small)
                               .frame(180, std::nullopt)
                               .id("day.ai"),
                           note(ai.first),
                           when(ai.warning.has_value(),
                                [&] { return Text(ai.warning.value_or("")).font(small).foregroundColor(Color::orange).fixedSize(false, true); })}),
                      row(L("트레이 링"),
                          {pieces_.onOff(L("트레이에 집중 링 보이기"),
                                         {[&center] { return center.settings().dayRing; }, [&center](bool on) { center.setDayRing(on); }})}),
                      row(L("보관 기간"),
                          {Picker<int>(L("보관 기간"),
                                       {[&center] { return center.settings().dayKeep; }, [&center](int days) { center.setDayKeep(days); }},
                                       {{L("%lld일", 7), 7}, {L("%lld일", 30), 30}}, PickerStyle::segmented)
                               .controlSize(ControlSize::small)
                               .frame(120, std::nullopt)
                               .id("day.keep")}),
                      memoEditor(),
                      HStack(0, {Button(L("CSV 내보내기"), [&center] { center.exportCSV(); })
                                     .controlSize(ControlSize::small)
                                     .disabled(!hasBlocks)
                                     .id("day.export"),
                                 Spacer(),
                                 Button(L("전부 지우기"), [&center] { center.clearDay(); })
                                     .controlSize(ControlSize::small)
                                     .disabled(!hasBlocks)
                                     .id("day.clear")}),
                  })
        .disabled(!s.dayOn)
        .opacity(s.dayOn ? 1 : 0.55);
}

View DaySection::body() {
    const double k = scale();
    const auto cardTint = tint();
    const bool on = center_.settings().dayOn;
    return TintedPanel(cardTint ? std::optional<Color>(on ? *cardTint : cardTint->opacity(0.5)) : std::nullopt,
                       {
                           header(),
                           Text(L("근무 시간과 상관없이 하루 종일 3분마다 무엇을 했는지 남겨요. 입력이 없으면 자리 비움으로 적어요. "
                                  "딴짓 지킴이와 따로 켜고 꺼요."))
                               .font(Font::system(12 * k))
                               .foregroundColor(Color::primary.opacity(0.8))
                               .fixedSize(false, true),
                           options(),
                           Text(L("화면을 녹화하거나 찍지 않아요. 3분마다 앱 이름, 사이트, 탭 제목 요약과 판정을 이 컴퓨터에만 남기고, "
                                  "내 AI 연결에 동의했을 때만 앱 이름·도메인·탭 제목, 업무 프로필, 내 기준 메모를 보내요."))
                               .font(Font::system(11 * k))
                               .foregroundColor(Color::secondary)
                               .fixedSize(false, true),
                       });
}

}  // namespace kettlemoor
