/*
 * Builds the rows that the details are made of: recipients, label and value pairs, addresses and
 * link buttons. An untrusted recipient is drawn as a text field whose contents live in the shared
 * state under the recipient's index; typing only stores them, and Enter passes them to onRetype
 * through submit(). Closures copy the state pointer and the callbacks they need, so they do not
 * depend on the view object that made them.
 */
#include "Kettlemoor/Agent/Cards/ActionCopy.hpp"
#include "Kettlemoor/UI/Agent/AgentCardView.hpp"
#include "Kettlemoor/UI/Agent/CardLine.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"

namespace kettlemoor {

using namespace viewkit;
using tessel::L;

View AgentCardView::recipients(const std::vector<Recipient>& list) const {
    std::vector<View> lines;
    bool anyUntrusted = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const int index = static_cast<int>(i);
        // The id comes from the position, not the address, so two equal addresses still get
        // different ids.
        lines.push_back(recipientLine(index, list[i]).id("recipient:" + std::to_string(index)));
        anyUntrusted = anyUntrusted || list[i].provenance == Provenance::untrusted;
    }
    const View block = VStack(6, Alignment::leading, std::move(lines));
    // Without an untrusted recipient there is no field to submit, so the card claims no Enter
    // shortcut.
    if (!anyUntrusted) return block;
    // Return in an address field arrives as the host's enter key; the shortcut takes no space
    // and no clicks.
    const View submitTyped = Text("")
                                 .frame(0, 0)
                                 .onTapGesture([state = state_, retype = onRetype, list] {
                                     // One Enter submits every untrusted field, not just the
                                     // focused one. The list is captured by copy, so the indexes
                                     // still match the lines as they were drawn; submit() skips
                                     // the fields left empty.
                                     for (std::size_t i = 0; i < list.size(); ++i)
                                         if (list[i].provenance == Provenance::untrusted)
                                             submit(*state, retype, static_cast<int>(i));
                                 })
                                 .keyboardShortcut(Key::enter)
                                 .accessibilityHidden();
    return block.background(submitTyped, Alignment::topLeading);
}

View AgentCardView::recipientLine(int index, const Recipient& recipient) const {
    // Only the first line carries the label, the rest get an empty one.
    const View label = cardline::label(index == 0 ? L("받는 사람") : std::string());
    if (recipient.provenance == Provenance::untrusted) {
        auto state = state_;
        const Binding<std::string> typed{
            [state, index] {
                // Looks up with find instead of operator[], so merely drawing the field adds no
                // entry to the map.
                const auto it = state->retyped.find(index);
                return it == state->retyped.end() ? std::string() : it->second;
            },
            [state, index](std::string text) { state->retyped[index] = std::move(text); },
        };
        // The warning under the field, the card's whole width: beside it an address was cut.
        return VStack(3, Alignment::leading,
                      {
                          HStack(5, Alignment::center,
                                 {
                                     label,
                                     TextField(L("주소를 직접 입력"), typed).font(Font::system(11)).id(fieldID(index)),
                                 }),
                          Text(L("알려 주신 적 없는 주소예요: %@", recipient.address))
                              .font(Font::system(9))
                              .foregroundColor(Color::red)
                              .fixedSize(false, true),
                      });
    }
    // With a name the line reads as name, then the address in angle brackets, so the address
    // itself is always visible.
    const std::string shown =
        recipient.name ? *recipient.name + " <" + recipient.address + ">" : recipient.address;
    return HStack(5, Alignment::center,
                  {
                      label,
                      Text(shown).font(Font::system(11)),
                      Text(ActionCopy::badge(recipient.provenance))
                          .font(Font::system(9))
                          .foregroundColor(Color::secondary),
                  });
}

// Hands a typed address on as it was typed; an empty or untouched field hands on nothing.
void AgentCardView::submit(const ViewState& state, const Retype& retype, int index) {
    // Both tests are needed: a field never touched has no entry, and one typed in and then cleared
    // has an empty one.
    const auto it = state.retyped.find(index);
    if (it != state.retyped.end() && !it->second.empty()) retype(index, it->second);
}

View AgentCardView::row(const std::string& label, const std::string& value) const {
    return HStack(5, Alignment::top, {cardline::label(label), cardline::wrapping(value, 11)});
}

View AgentCardView::urlRow(const std::string& label, const std::string& url, bool host) const {
    constexpr std::size_t longest = 300;
    // The length test and the cut both work on the text scanURL returns, not on the raw address.
    const auto shown = ActionCopy::scanURL(url).text;
    const auto count = tessel::text::characterCount(shown);
    // An address of exactly 300 characters is shown whole with no button; one of 301 is cut to its
    // first 300, followed by the total of 301.
    const bool isLong = count > longest;
    // One flag and one button id serve the whole card. That works because webLines draws at most
    // one urlRow: its page address needs an open step, its destination a click step.
    const bool whole = state_->fullURL;
    std::vector<View> column;
    // Shown for a click's destination, so the host stands out before a long address. An open step
    // passes false, since its site row already names the host.
    if (host) column.push_back(Text(ActionCopy::host(url)).font(Font::system(11, FontWeight::semibold)));
    column.push_back(cardline::wrapping(
        isLong && !whole ? tessel::text::prefix(shown, longest) + L("…(총 %lld자)", static_cast<long long>(count)) : shown, 11));
    if (isLong) {
        column.push_back(Button(Text(whole ? L("주소 접기") : L("전체 주소 보기")).font(Font::system(10)),
                                [state = state_] { state->fullURL = !state->fullURL; }, ButtonStyles::borderless)
                             .id(fullURLID));
    }
    return HStack(5, Alignment::top, {cardline::label(label), VStack(2, Alignment::leading, std::move(column))});
}

View AgentCardView::linkButton(const std::string& title, const std::string& url) const {
    // The button keeps its own copies of the callback and the address. Its id is built from the
    // title, so titles within a card need to differ.
    return Button(title, [open = onOpen, url] { open(url); })
        .controlSize(ControlSize::small)
        .id(linkID(title));
}

View AgentCardView::linkRow(std::vector<View> buttons) const {
    // Gives an empty view instead of a stack with nothing in it.
    if (buttons.empty()) return View();
    return HStack(6, Alignment::center, std::move(buttons));
}

}  // namespace kettlemoor
