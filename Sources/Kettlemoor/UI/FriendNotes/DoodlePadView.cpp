/*
 * Collects drag points into lines and builds the pad's view from their packed form. The owner
 * feeds dragChanged() and dragEnded(), each of which emits changed so that a host observing it
 * calls body() again. The drawing, the counter and the sent doodle all come from packed(), so they
 * agree with one another.
 */
#include "Kettlemoor/UI/FriendNotes/DoodlePadView.hpp"

#include <string>

#include "Kettlemoor/UI/FriendNotes/DoodleView.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

DoodlePadView::DoodlePadView(Send send, DoodleLines lines) : send_(std::move(send)), lines_(std::move(lines)) {}

// The empty check gives the point a line to go to even if clear() ran in the middle of a drag.
void DoodlePadView::dragChanged(DoodlePoint location, bool started) {
    if (started || lines_.empty()) lines_.emplace_back();
    lines_.back().push_back(location);
    changed.emit();
}

// Opens an empty line so that later points cannot join the finished one. The next drag's start
// adds its own, so lines_ can hold empty lines.
void DoodlePadView::dragEnded() {
    lines_.emplace_back();
    changed.emit();
}

void DoodlePadView::clear() {
    lines_.clear();
    failed_ = false;
    changed.emit();
}

// Nothing happens while there is no doodle to send. A missing send_ counts as a refusal, and the
// lines are kept either way, so the user can try again.
void DoodlePadView::sendPressed() {
    const auto doodle = packed();
    if (!doodle) return;
    failed_ = !(send_ && send_(*doodle));
    changed.emit();
}

View DoodlePadView::body() {
    // Packed once per build, so the drawing, the counter and the send button's state match.
    const auto doodle = packed();
    const Shape paper = RoundedRectangle(8);
    // Dereferences the optional, so it may run only when doodle has a value; when() is given that
    // condition.
    const auto drawing = [&] { return DoodleView(*doodle, doodleInk); };
    // PadPanel finds the square by this id; if the two names differ, drags no longer draw.
    const View area = ZStack({paper.fill(doodleCream), when(doodle.has_value(), drawing)})
                          .frame(side, side)
                          .overlay(paper.stroke(Color::secondary.opacity(0.4), 1))
                          .accessibilityLabel(L("낙서 칸"))
                          .id("doodle.area");
    const std::size_t count = doodle ? doodle->pointCount() : 0;
    const View controls =
        HStack(8, Alignment::center,
               {Text(std::to_string(count) + "/" + std::to_string(Doodle::maxPoints))
                    .font(Font::system(10))
                    .monospacedDigit()
                    .foregroundColor(Color::secondary)
                    .id("doodle.counter"),
                Spacer(),
                Button(L("지우기"), [this] { clear(); }).controlSize(ControlSize::small).id("doodle.clear"),
                Button(L("보내기"), [this] { sendPressed(); }, ButtonStyles::borderedProminent)
                    .keyboardShortcut(Key::enter)
                    .disabled(!doodle)
                    .controlSize(ControlSize::small)
                    .id("doodle.send")})
            .frame(side, std::nullopt);
    const View caption = failed_ ? Text(L("지금은 못 보내요. 잠깐 뒤에 다시 해 주세요.")).foregroundColor(Color::red)
                                 : Text(L("5초 동안 친구 화면에 떴다가 사라져요. 저장하지 않아요."))
                                       .foregroundColor(Color::secondary);
    return VStack(8, Alignment::center,
                  {area, controls,
                   caption.font(Font::system(10)).fixedSize(false, true).frame(side, std::nullopt, Alignment::leading)
                       .id("doodle.caption")})
        .padding(12);
}

}  // namespace kettlemoor
