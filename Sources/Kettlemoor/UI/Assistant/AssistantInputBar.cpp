#include <QCursor>
#include <QMenu>

#include "Kettlemoor/Assistant/Chat/AssistantModel.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "Kettlemoor/Sprite/Looks/AppSettings.hpp"
#include "Kettlemoor/UI/Assistant/AssistantView.hpp"
#include "Kettlemoor/UI/Assistant/ChipFlow.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"

namespace kettlemoor {

using tessel::L;
using namespace viewkit;

const std::vector<std::string>& AssistantView::starters() {
    static const std::vector<std::string> questions = {
        L("내 컴퓨터 왜 느려?"), L("저장 공간 괜찮아?"), L("배터리 얼마나 남았어?"), L("오늘 일정 알려줘"), L("응원해 줘"),
    };
    return questions;
}

bool AssistantView::showsChips() const {
    const auto& list = model_.messages.get();
    return (list.empty() || list.back().role != ChatMessage::Role::user) && !model_.thinking.get() && draft_.empty();
}

void AssistantView::ask(const std::string& text) {
    const std::string question = tessel::text::trimmed(text);
    if (question.empty() || model_.thinking.get()) return;
    setDraft({});
    model_.send(question, monitor_);
}

void AssistantView::setDraft(std::string draft) {
    if (draft == draft_) return;
    draft_ = std::move(draft);
    changed.emit();
}

View AssistantView::welcome() {
    return Text(L("무엇이든 물어보세요. 지금 컴퓨터의 숫자를 보고 답해요."))
        .font(Font::system(11))
        .foregroundColor(Color::secondary);
}

View AssistantView::quickChips() {
    std::vector<View> chips;
    for (const std::string& question : starters()) {
        chips.push_back(Button(question, [this, question] { ask(question); }).controlSize(ControlSize::small));
    }
    const View row = ChipFlow{4}(std::move(chips));
    // The row keeps its room while it is away, so the input field under it never moves.
    return showsChips() ? row : row.opacity(0).disabled().accessibilityHidden();
}

View AssistantView::inputBar() {
    const bool blank = textmatch::trimmedBlanks(draft_).empty();
    const auto showMore = [this] {
        QMenu menu;
        menu.addAction(QString::fromStdString(L("대화 지우기")), [this] { model_.clear(); });
        menu.exec(QCursor::pos());
    };
    return HStack(6, Alignment::center,
                  {
                      TextField(L("%@에게 물어보기", settings_.characterName()),
                                Binding<std::string>{[this] { return draft_; },
                                                     [this](std::string text) { setDraft(std::move(text)); }}),
                      Button(Symbol("arrow.up.circle.fill").font(Font::system(18)), [this] { ask(draft_); },
                             ButtonStyles::borderless)
                          .accessibilityLabel(L("보내기"))
                          .keyboardShortcut(Key::enter)
                          .disabled(blank || model_.thinking.get()),
                      Button(Symbol("ellipsis.circle"), showMore, ButtonStyles::borderless)
                          .fixedSize()
                          .accessibilityLabel(L("더 보기")),
                  });
}

}  // namespace kettlemoor
