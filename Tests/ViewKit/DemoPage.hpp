/*
 * Builds a sample page 400 points wide that shows the view kit's controls, shapes, symbols and
 * text styles together, ready to be rendered. Two local helpers give it its form: one pairs a
 * title with a control, the other stacks such rows on a tinted rounded panel. Every binding is a
 * constant and every button has an empty action, so the page reacts to nothing and each call
 * describes the same content. Only the small checker picture is kept from one call to the next.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Image.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Controls/ProgressView.hpp"
#include "ViewKit/Controls/ScrollView.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Controls/Slider.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"
#include "ViewKit/Controls/Toggle.hpp"

namespace viewkit::test {

// A page with every kind of view, for looking at in both appearances.
inline View demoPage() {
    // Computed once, on the first call, and reused whenever the page is built again. Because the
    // function is inline, all the source files that include this header share this one vector, so
    // nothing may change it after it is filled.
    static std::vector<std::uint8_t> checker = [] {
        // Eight rows of eight pixels at four bytes each, 256 bytes in all. Pixel i starts at byte
        // 4 * i, so pixel 9, the second in the second row, starts at byte 36.
        std::vector<std::uint8_t> px(8 * 8 * 4);
        for (int i = 0; i < 64; ++i) {
            // i % 8 is the column and i / 8 the row, and an even sum is dark. Pixel 0 gives 0 + 0
            // and is dark; pixel 8, right below it, gives 0 + 1 and is light. Without the row in
            // the sum the picture would be vertical stripes.
            const bool dark = ((i % 8) + (i / 8)) % 2 == 0;
            px[std::size_t(i) * 4 + 0] = dark ? 120 : 250;
            px[std::size_t(i) * 4 + 1] = dark ? 70 : 200;
            px[std::size_t(i) * 4 + 2] = dark ? 40 : 150;
            px[std::size_t(i) * 4 + 3] = 255;
        }
        return px;
    }();
    // The order of the modifiers matters, as each one wraps the result of the one before. The
    // padding lies inside the stretched frame, and the background comes last so that it fills the
    // whole width; placed before the frame, it would reach only as far as the rows do.
    auto card = [](std::vector<View> rows) {
        return VStack(8, Alignment::leading, std::move(rows))
            .padding(10)
            .frame(FrameLimits().maxWidth(infinity).alignment(Alignment::leading))
            .background(RoundedRectangle(12).fill(Color::primary.opacity(0.06)));
    };
    // The title takes 92 points whatever its length, and the spacing adds 10, so the controls of
    // all rows begin 102 points from the row's left edge. The height is left open and follows from
    // the text.
    auto row = [](const char* title, View content) {
        return HStack(10, {Text(title).font(Font::system(12)).foregroundColor(Color::secondary).frame(92, std::nullopt, Alignment::leading),
                           content});
    };
    // The closing frame includes the padding of 12 on each side, so 400 leaves 376 points for the
    // cards, and a card's own padding of 10 leaves 356 for its rows. Only the width is fixed; the
    // height follows from the content, so a row added here makes the page taller.
    return VStack(10, {
               HStack(12, {
                   Image(8, 8, checker).interpolation(Interpolation::none).resizable().frame(46, 46)
                       .clipShape(Circle()),
                   VStack(3, Alignment::leading, {
                       (Text("마를로").bold() + Text(" · 걷는 중").foregroundColor(Color::secondary)).font(Font::system(15)).lineLimit(1),
                       HStack(6, {Text("켜진 지 3일 4시간").foregroundColor(Color::secondary),
                                  Label("재시동 권장", "arrow.clockwise").foregroundColor(Color::warn)})
                           .font(Font::system(11)).lineLimit(1),
                   }).layoutPriority(1),
                   Spacer(4),
                   Text("🐶🎉").font(Font::system(22)),
               })
                   .padding(Edges::horizontal, 12).padding(Edges::vertical, 6)
                   .background(RoundedRectangle(14).fill(Color::primary.opacity(0.06))),
               Button(HStack(5, {Symbol("arrow.down.circle.fill"), Text("새 버전 1.9 나왔어요 · 업데이트").fontWeight(FontWeight::medium),
                                 Spacer(), Symbol("chevron.right").font(Font::system(9, FontWeight::semibold))})
                          .font(Font::system(11)).foregroundColor(Color::blue)
                          .padding(Edges::horizontal, 12).padding(Edges::vertical, 4)
                          .background(RoundedRectangle(8).fill(Color::blue.opacity(0.1))),
                      [] {}, ButtonStyles::plain),
               card({
                   row("효과음", Toggle("효과음", Binding<bool>::constant(true)).labelsHidden().controlSize(ControlSize::mini)),
                   row("스치면 흔들기", HStack(8, {Toggle("작게", Binding<bool>::constant(false)).labelsHidden().controlSize(ControlSize::small),
                                                 Toggle("보통", Binding<bool>::constant(true)).labelsHidden()})),
                   row("크기", Picker<int>("크기", Binding<int>::constant(1), {{"작게", 0}, {"보통", 1}, {"크게", 2}},
                                            PickerStyle::segmented).controlSize(ControlSize::small)),
                   row("도시", Picker<int>("도시", Binding<int>::constant(0), {{"서울", 0}, {"부산", 1}})),
                   row("소리 크기", Slider(Binding<double>::constant(0.6))),
                   row("이름", TextField("이름을 적어 주세요", Binding<std::string>::constant(""))),
                   row("메모", TextField("", Binding<std::string>::constant("오늘도 산책해요"))),
                   row("진행", ProgressView(0.4)),
                   row("기다리는 중", ProgressView().controlSize(ControlSize::small)),
               }),
               card({
                   HStack(8, {Button("설정 열기", [] {}), Button("지우기", [] {}, ButtonStyles::borderedProminent),
                              Button("취소", [] {}, ButtonStyles::borderless), Button("꺼짐", [] {}).disabled()}),
                   Text("긴 설명은 단어 사이에서 줄을 바꿔요. 메모리가 빠듯하면 캐릭터가 지쳐 보이고, 두 줄을 넘으면 말줄임표로 끝나요.")
                       .font(Font::system(11)).foregroundColor(Color::secondary).lineLimit(2),
                   Divider(),
                   HStack(10, {Circle().fill(Color::green).frame(20, 20),
                               Capsule().fill(Color::orange.opacity(0.8)).frame(50, 20),
                               RoundedRectangle(6).strokeBorder(Color::accent, 1.5).frame(40, 20),
                               Rectangle().fill(ShapeStyle::linearGradient({Color::hex("#C9D6E6"), Color::hex("#9FB3CC")},
                                                                           UnitPoint::top, UnitPoint::bottom))
                                   .frame(40, 20).cornerRadius(4),
                               RoundedRectangle(8).fill(Color::controlBackground).frame(40, 20)
                                   .shadow(Color::black.opacity(0.3), 4, 0, 2),
                               Symbol("heart.fill").foregroundColor(Color::pink).scaleEffect(1.3),
                               Symbol("sparkles").foregroundColor(Color::yellow),
                               Symbol("cpu").font(Font::system(28)).opacity(0.85)}),
                   ScrollView(VStack(4, Alignment::leading, ForEach(std::vector<int>{1, 2, 3, 4, 5, 6}, [](int i) -> View {
                                  // Six rows have five gaps of 4 points, 20 in all. The frame of
                                  // 60 then leaves less than 7 points for a line of text, so the
                                  // list is taller than its view and is cut, as a scroll view's
                                  // content should be here.
                                  return Text("기록 " + std::to_string(i) + " · 집중 25분");
                              }))).frame(std::nullopt, 60),
               }),
           })
        .padding(12)
        .frame(400, std::nullopt);
}

}  // namespace viewkit::test
