#include <QPainterPath>

#include "Kettlemoor/Cleaner/Clean/CleanerRules.hpp"
#include "Kettlemoor/Drift/PawCat/PawCatCoat.hpp"
#include "Kettlemoor/UI/Drift/DriftSection.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Controls/Slider.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

View DriftSection::coatSwatch(DriftCoat coat) const {
    const auto profile = coatProfile(coat);
    auto colour = [](const tessel::RGBColor& c) { return Color::rgb(c.r / 255.0, c.g / 255.0, c.b / 255.0); };
    const Color main = profile ? colour(profile->baseColor) : Color::gray;
    const Color second = profile ? colour(profile->secondaryColor) : Color::gray;
    // The grey and the black cat are one colour all over.
    const bool twoTone = coat != DriftCoat::gray && coat != DriftCoat::black;
    const bool chosen = center_.settings().coat == coat;
    Shape upperHalf = Path([](QSizeF size) {
        QPainterPath half;
        const QRectF disc(QPointF(0, 0), size);
        half.moveTo(0, size.height() / 2);
        half.arcTo(disc, 180, -180);
        half.closeSubpath();
        return half;
    });
    View swatch = ZStack({Circle().fill(main), upperHalf.fill(second.opacity(twoTone ? 1 : 0)),
                          Circle().strokeBorder(Color::primary.opacity(0.35), 1)})
                      .frame(18, 18)
                      .padding(2)
                      .overlay(Circle().strokeBorder(Color::primary.opacity(chosen ? 1 : 0), 1.5));
    DriftCenter& center = center_;
    const std::string label = labelWord(coat);
    return Button(swatch, [&center, coat] { center.setCoat(coat); }, ButtonStyles::plain)
        .help(label)
        .accessibilityLabel(label)
        .accessibilitySelected(chosen)
        .id(std::string("drift.coat.") + std::string(rawValue(coat)));
}

View DriftSection::catRows() const {
    DriftCenter& center = center_;
    const DriftSettings& s = center.settings();
    const double k = scale();
    const Font small = Font::system(11 * k);

    std::vector<View> swatches;
    for (const DriftCoat coat : allDriftCoats) swatches.push_back(coatSwatch(coat));
    swatches.push_back(Text(labelWord(s.coat)).font(small).foregroundColor(Color::secondary).id("drift.coatLabel"));

    std::vector<std::pair<std::string, DriftCatSize>> sizes;
    for (const DriftCatSize size : allDriftCatSizes) sizes.emplace_back(labelWord(size), size);

    return VStack(7, Alignment::leading,
                  {
                      row(L("고양이"), onOff(L("고양이 보이기"), {[&center] { return center.settings().cat; },
                                                                 [&center](bool on) { center.setCat(on); }})),
                      VStack(7, Alignment::leading,
                             {
                                 row(L("털색"), HStack(6, Alignment::center, std::move(swatches))),
                                 row(L("크기"), Picker<DriftCatSize>(L("크기"),
                                                                     {[&center] { return center.settings().catSize; },
                                                                      [&center](DriftCatSize size) { center.setCatSize(size); }},
                                                                     std::move(sizes), PickerStyle::segmented)
                                                    .controlSize(ControlSize::small)),
                                 row(L("평소에는"),
                                     Picker<bool>(L("평소에는"),
                                                  {[&center] { return center.settings().catPlays; },
                                                   [&center](bool on) { center.setCatPlays(on); }},
                                                  {{L("데스크톱에서 놀기"), true}, {L("숨어 있기"), false}}, PickerStyle::segmented)
                                         .controlSize(ControlSize::small)),
                                 row(L("발로 닫기"), onOff(L("발로 닫기"), {[&center] { return center.settings().paw; },
                                                                          [&center](bool on) { center.setPaw(on); }})),
                                 row(L("잡을 시간"),
                                     HStack(8, Alignment::center,
                                            {Slider({[&center] { return center.settings().pawSeconds; },
                                                     [&center](double seconds) { center.setPawSeconds(seconds); }},
                                                    DriftSettings::pawSecondsMin, DriftSettings::pawSecondsMax, 0.5)
                                                 .controlSize(ControlSize::small),
                                             Text(L("%.1f초", s.pawSeconds))
                                                 .font(small.monospacedDigit())
                                                 .frame(34, std::nullopt)
                                                 .id("drift.pawSeconds")})
                                         .disabled(!s.paw)),
                                 row(L("보호할 앱"),
                                     HStack(4, Alignment::center,
                                            {Text(L("기본 보호 %lld개 + 직접 %lld개", CleanerRules::defaultProtected().size(),
                                                    s.protectedApps.size()))
                                                 .font(small)
                                                 .foregroundColor(Color::secondary)
                                                 .id("drift.protectedCount"),
                                             appMenu(L("추가…"), [&center](const std::string& app) { center.protect(app); })})),
                                 when(!s.protectedApps.empty(), [&] {
                                     return chips(L("직접 보호"), s.protectedApps,
                                                  [&center](const std::string& app) { center.unprotect(app); });
                                 }),
                             })
                          .disabled(!s.cat),
                      Text(L("고양이는 처음엔 꺼져 있어요. 딴짓이 확정되고 발로 닫기가 켜져 있을 때만 달려와 그 창 위에서 앞발을 들어요. 앞발이 "
                             "내려오기 전에 고양이를 누르면 그대로 두고 다음 카드에서 물어봐요. 못 잡으면 브라우저는 그 탭만, 앱은 정상 종료로 "
                             "닫고 하던 화면으로 돌아가요."))
                          .font(Font::system(10 * k))
                          .foregroundColor(Color::secondary)
                          .fixedSize(false, true),
                  });
}

}  // namespace kettlemoor
