#include "Kettlemoor/UI/Assistant/Settings/LineEditor.hpp"

#include <utility>
#include <vector>

#include "Kettlemoor/Assistant/Settings/AssistantSettings.hpp"
#include "Kettlemoor/UI/Assistant/Settings/SettingsRows.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Persona.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

std::string LineEditor::shown(const LineOverrides::Slot& slot) const {
    if (const auto draft = state_->lineDrafts.find(slot.id); draft != state_->lineDrafts.end()) return draft->second;
    const auto& lines = state_->services.assistant.lines.get();
    if (const auto saved = lines.find(slot.id); saved != lines.end()) return saved->second;
    return {};
}

void LineEditor::edit(const LineOverrides::Slot& slot, std::string text) const {
    state_->lineDrafts[slot.id] = std::move(text);
    state_->changed.emit();
}

void LineEditor::commit(const LineOverrides::Slot& slot) const {
    const auto draft = state_->lineDrafts.find(slot.id);
    if (draft == state_->lineDrafts.end()) return;  // nothing typed since the page was made
    const std::string cleaned = tessel::Persona::oneLine(draft->second, longestLine);
    if (!LineOverrides::unknown(cleaned, slot.vars).empty()) return;
    auto lines = state_->services.assistant.lines.get();
    if (cleaned.empty()) {
        lines.erase(slot.id);
    } else {
        lines[slot.id] = cleaned;
    }
    if (lines == state_->services.assistant.lines.get()) return;
    state_->services.assistant.lines.set(std::move(lines));
    state_->changed.emit();
}

void LineEditor::reset(const LineOverrides::Slot& slot) const {
    state_->lineDrafts.erase(slot.id);
    auto lines = state_->services.assistant.lines.get();
    lines.erase(slot.id);
    state_->services.assistant.lines.set(std::move(lines));
    state_->changed.emit();
}

View LineEditor::label() const {
    const auto count = state_->services.assistant.lines.get().size();
    return HStack(5, Alignment::center,
                  {SettingsRows::title(L("대사 고치기")),
                   when(count > 0, [count] { return SettingsRows::note(L("고친 대사 %@개", std::to_string(count))); })});
}

View LineEditor::content() const {
    std::vector<View> rows{SettingsRows::note(L("고친 대사는 말풍선에 그대로 나와요. AI에게는 보내지 않아요."))};
    for (const auto& slot : LineOverrides::slots()) rows.push_back(row(slot));
    return VStack(8, Alignment::leading, std::move(rows)).padding(Edges::top, 4);
}

View LineEditor::row(const LineOverrides::Slot& slot) const {
    const std::string text = shown(slot);
    const auto unknown = LineOverrides::unknown(text, slot.vars);
    const bool saved = state_->services.assistant.lines.get().contains(slot.id);

    View message;
    if (!unknown.empty()) {
        message = Text(L("모르는 자리표시예요: {%@}", unknown.front())).font(Font::system(11)).foregroundColor(Color::warn);
    } else if (!slot.vars.empty()) {
        std::string names;
        for (const auto& name : slot.vars) names += (names.empty() ? "{" : " {") + LineOverrides::shownName(name) + "}";
        message = Text(L("%@ 쓸 수 있어요", names)).font(Font::system(11)).foregroundColor(Color::secondary);
    }
    const Binding<std::string> field{[text] { return text; },
                                     [editor = *this, slot](std::string typed) { editor.edit(slot, std::move(typed)); }};
    return VStack(3, Alignment::leading,
                  {
                      HStack(8, Alignment::center,
                             {Text(slot.label).font(Font::system(12)), Spacer(),
                              when(saved || !text.empty(), [&] {
                                  return Button(L("기본값"), [editor = *this, slot] { editor.reset(slot); })
                                      .controlSize(ControlSize::small);
                              })}),
                      TextField(slot.sample, field, [editor = *this, slot] { editor.commit(slot); })
                          .font(Font::system(11))
                          .id("line." + slot.id),
                      message,
                  });
}

}  // namespace kettlemoor
