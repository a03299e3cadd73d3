#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Agent/Cards/FrozenAction.hpp"
#include "Kettlemoor/UI/Agent/AgentCardSources.hpp"
#include "ViewKit/View.hpp"

namespace kettlemoor {

// The approval card of one prepared agent act: what it will do, in Korean, with the controls to
// approve, cancel, undo, correct an address or open a prepared link. The card decides nothing:
// every control hands the choice to one of its callbacks or changes the card's own view state,
// which copies of the card share and which lives as long as the card the host keeps.
class AgentCardView {
public:
    using Action = std::function<void()>;
    using Retype = std::function<void(int index, const std::string& address)>;
    using Open = std::function<void(const std::string& url)>;

    // The view state: addresses typed per recipient index, and the approve button armed by a
    // first press on a card the reviewer blocked.
    struct ViewState {
        std::map<int, std::string> retyped;
        bool armed = false;
        // Long addresses are shown whole instead of cut.
        bool fullURL = false;
    };

    AgentCardView(FrozenAction card, bool countingDown, bool undoable, Action onApprove = {}, Action onCancel = {},
                  Action onUndo = {}, Retype onRetype = {}, Open onOpen = openInBrowser);

    FrozenAction card;
    bool countingDown;
    bool undoable;
    Action onApprove;
    Action onCancel;
    Action onUndo;
    Retype onRetype;
    Open onOpen;

    // The card as drawn at `now` (the expiry line counts from it), with the program's sources.
    viewkit::View body() const;
    viewkit::View body(AgentDate now, const AgentCardSources& sources = AgentCardSources::shared()) const;
    const ViewState& viewState() const { return *state_; }

    static std::string symbol(AgentActionType type);
    static std::string title(AgentActionType type);
    // The verb of a web step, also its card's approve button.
    static std::string webVerb(WebStep::Kind kind);
    // The sending address shown for a mail's account id.
    static std::string account(const std::optional<std::string>& id, const AgentCardSources& sources);
    // Opens a link in the user's default browser when handedToBrowser allows it.
    static void openInBrowser(const std::string& url);
    // The card's links are prepared https pages: nothing else is handed to the desktop.
    static bool handedToBrowser(std::string_view url);

    // Ids tests and hosts find controls by; an index follows the recipient list.
    static constexpr const char* approveID = "agent-card.approve";
    static constexpr const char* cancelID = "agent-card.cancel";
    static constexpr const char* undoID = "agent-card.undo";
    static std::string fieldID(int index);
    static std::string linkID(const std::string& title);
    static constexpr const char* fullURLID = "agent-card.full-url";

private:
    viewkit::View header() const;
    viewkit::View concernLine(const std::string& concern) const;
    viewkit::View reviewerLine(const std::string& reviewer) const;
    std::vector<viewkit::View> details(const AgentCardSources& sources) const;
    std::vector<viewkit::View> flightLines(const FlightQuery& query, const AgentCardSources& sources) const;
    std::vector<viewkit::View> goalLines(const GoalDraft& goal) const;
    std::vector<viewkit::View> webLines(const WebStep& step, const AgentCardSources& sources) const;
    viewkit::View footer(AgentDate now, const AgentCardSources& sources) const;
    // Pressed only when it can work: not for a text while KDE Connect has no phone for it.
    viewkit::View approveButton(const AgentCardSources& sources) const;
    bool lacksPhone(const AgentCardSources& sources) const;
    std::string primaryTitle() const;
    bool reviewerBlocked() const;

    viewkit::View recipients(const std::vector<Recipient>& list) const;
    viewkit::View recipientLine(int index, const Recipient& recipient) const;
    viewkit::View row(const std::string& label, const std::string& value) const;
    // A web address as scanned, its host above it when asked; a long one is cut until unfolded.
    viewkit::View urlRow(const std::string& label, const std::string& url, bool host) const;
    viewkit::View linkButton(const std::string& title, const std::string& url) const;
    viewkit::View linkRow(std::vector<viewkit::View> buttons) const;
    static void submit(const ViewState& state, const Retype& retype, int index);

    std::shared_ptr<ViewState> state_ = std::make_shared<ViewState>();
};

}  // namespace kettlemoor
