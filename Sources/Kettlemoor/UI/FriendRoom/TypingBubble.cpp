/*
 * Turns one number of seconds into three bobbing dots on a pill with a tail. body() settles the
 * time, dots() lays out the row, and lift() gives the height that drives both a dot's offset and
 * its opacity. Nothing is remembered between calls, so the dots move only when the body is built
 * again.
 */
#include "Kettlemoor/UI/FriendRoom/TypingBubble.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Kettlemoor/UI/Bubbles/SpeechBubbleView.hpp"
#include "Platform/Clock.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"

namespace kettlemoor {
namespace {

using namespace viewkit;

// The first instant of 2001 in Unix seconds: the dots' clock counts from there.
constexpr double kReferenceDate = 978'307'200;

// The row's height of 9 is a 6-point dot plus the rise of 3, aligned to the bottom, so a raised
// dot stays inside it and the bubble keeps its size.
View dots(double x) {
    std::vector<View> row;
    for (int i = 0; i < 3; ++i) {
        const double a = TypingBubble::lift(x, i);
        row.push_back(Circle()
                          .fill(Color::secondary.opacity(0.55 + 0.45 * a))
                          .frame(6, 6)
                          .offset(0, -TypingBubble::rise * a));
    }
    return HStack(4, Alignment::center, std::move(row)).frame(std::nullopt, 9, Alignment::bottom);
}

}  // namespace

double TypingBubble::lift(double x, int i) {
    return std::max(0.0, std::sin(2 * std::numbers::pi * frequency * x - lag * i));
}

View TypingBubble::body() const {
    // A given `t` is used as it is; only the clock's time has the reference date taken off.
    const double x = t.value_or(platform::SystemClock::shared().now() - kReferenceDate);
    const View tail = SpeechBubbleView::Tail().fill(paper).frame(12, 6);
    const Shape pill = Capsule();
    // Exactly one of the two tails is shown, and the lower one is the same shape turned upside
    // down.
    return VStack(0, Alignment::center,
                  {
                      when(tailUp, tail),
                      dots(x)
                          .padding(Edges::horizontal, 11)
                          .padding(Edges::vertical, 8)
                          .background(pill.fill(paper))
                          .overlay(pill.strokeBorder(Color::primary.opacity(0.12), 0.5)),
                      when(!tailUp, tail.rotationEffect(180)),
                  })
        .shadow(Color::rgb(0, 0, 0, 0.22), 6, 0, 2)
        .padding(8)
        .fixedSize()
        .accessibilityLabel(tessel::L("입력 중"));
}

}  // namespace kettlemoor
