/*
 * Takes a message from the chat to a card. handle() gives it to the tool run if the engine can run
 * tools; otherwise it asks for one structured answer, which plan() parses and planned() freezes
 * into a card. submit() is the way in for an action that already exists: it posts the card into
 * the conversation, then runs it or polls it in waitFor(). Slow work goes through
 * around.offload(), with results in shared pointers, and handle() and plan() check planAlive_ when
 * control comes back. The last methods word the end of a run and keep its progress line.
 */
#include <regex>
#include <utility>

#include "Kettlemoor/Agent/Center/AgentCenter.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

using nlohmann::json;

namespace {

// The pause between two looks at a waited card, so a tap is noticed about 0.4 seconds later at
// worst.
constexpr double pollSeconds = 0.4;

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string text;
    for (const auto& piece : pieces) text += (text.empty() ? "" : std::string(separator)) + piece;
    return text;
}

// From the chat these tiers go straight to runAtOnce(). submit() doesn't let them do so for a
// background origin.
bool runsWithoutTap(Tier tier) { return tier == Tier::auto_ || tier == Tier::preapproved; }

// The states that end a wait in waitFor(). An end state missing from this list would keep the wait
// going until its deadline.
bool isFinal(const CardState& state) {
    return std::holds_alternative<CardState::Done>(state.value) || std::holds_alternative<CardState::Failed>(state.value) ||
           std::holds_alternative<CardState::Unknown>(state.value) ||
           std::holds_alternative<CardState::Cancelled>(state.value) ||
           std::holds_alternative<CardState::Expired>(state.value);
}

ChatMessage said(std::string text) { return ChatMessage::fresh(ChatMessage::Role::character, std::move(text)); }
ChatMessage notice(std::string text) { return ChatMessage::fresh(ChatMessage::Role::notice, std::move(text)); }

// The address inside the first "<" and the last ">" of a "name <address>" choice.
std::optional<std::string> bracketed(const std::string& choice) {
    const auto open = choice.find('<');
    const auto close = choice.rfind('>');
    // A ">" in front of the "<" counts as no address. The test also keeps the unsigned length
    // below from wrapping round.
    if (open == std::string::npos || close == std::string::npos || close <= open) return std::nullopt;
    return choice.substr(open + 1, close - open - 1);
}

// Only what reads as a phone number reaches the planner.
AgentPlanner::Lookup phoneNumbers(AgentPlanner::Lookup phones) {
    return [phones = std::move(phones)](const std::string& name) {
        // After an optional plus come 8 to 20 characters: a digit at each end, and digits, spaces
        // or hyphens between. "12-34-56" passes with 8, "12-3456" fails with 7, and a mail address
        // fails on its letters.
        static const std::regex shape(R"(^\+?[0-9][0-9 \-]{6,18}[0-9]$)");
        std::vector<std::string> numbers;
        for (auto& number : phones(name))
            if (std::regex_match(number, shape)) numbers.push_back(std::move(number));
        return numbers;
    };
}

// Recipients of one list ("to" or "cc") with a name and no address; a mistyped list has none.
bool unaddressed(const json& action, const char* list) {
    const auto found = action.find(list);
    if (found == action.end() || !found->is_array()) return false;
    for (const auto& recipient : *found) {
        if (!recipient.is_object()) continue;
        const auto name = recipient.find("name");
        // The type is tested before get_ref(), which throws on a mismatch. A recipient without a
        // usable name is skipped, since there is nothing to look up.
        if (name == recipient.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) continue;
        const auto address = recipient.find("address");
        if (address == recipient.end() || !address->is_string() || address->get_ref<const std::string&>().empty())
            return true;
    }
    return false;
}

}  // namespace

// Decides whether plan() asks for the contacts before it parses. An answer of the wrong shape says
// no and goes to the parser without that request.
bool AgentCenter::namesWithoutAddress(const json& answer) {
    if (!answer.is_object()) return false;
    const auto action = answer.find("action");
    if (action == answer.end() || !action->is_object()) return false;
    return unaddressed(*action, "to") || unaddressed(*action, "cc");
}

// Hands messages to done, or nullopt to leave the message to the assistant. That happens if there
// is no engine or if the planning call gave no answer.
void AgentCenter::handle(std::string text, std::vector<ChatTurn> history, tessel::Persona persona, AgentAI engine,
                         AgentDate now, std::function<void(Messages)> done) {
    // Cleared for each message. planned() and the end of a tool run set it again when the chat
    // should expect a reply.
    wantsFollowUp = false;
    // Tested before engine.engine, because runTools() picks its runner by method and provider and
    // doesn't need that pointer.
    if (engine.runsTools()) {
        runTools(std::move(text), std::move(history), std::move(persona), std::move(engine), now, std::move(done));
        return;
    }
    if (!engine.engine) {
        done(std::nullopt);
        return;
    }
    auto answer = std::make_shared<std::optional<json>>();
    // The system text and the prompt are built now, as captures, and only the call itself is
    // offloaded. This has to come before answered, which moves text and engine away.
    auto ask = [answer, planner = engine.engine, system = AgentPlanner::system(persona, appLanguage()),
                prompt = AgentPlanner::prompt(text, history, now, {}, appLanguage())] {
        try {
            *answer = planner->structured(system, prompt, AgentPlanner::schema(), false);
        } catch (...) {
            // Any failure of the planning call leaves the message to the assistant.
        }
    };
    auto answered = [this, alive = std::weak_ptr<char>(planAlive_), answer, text = std::move(text),
                     engine = std::move(engine), now, done = std::move(done)]() mutable {
        if (alive.expired()) return;
        if (!*answer) {
            done(std::nullopt);
            return;
        }
        plan(std::move(text), std::move(**answer), std::move(engine), now, std::move(done));
    };
    around.offload(std::move(ask), std::move(answered));
}

void AgentCenter::plan(std::string text, json answer, AgentAI engine, AgentDate now,
                       std::function<void(Messages)> done) {
    // Read before the answer is moved into parse.
    const bool asksContacts = namesWithoutAddress(answer);
    // Parsing may have to wait for the contacts, so it is packed up to be run either by
    // requestContacts() or at once.
    auto parse = [this, alive = std::weak_ptr<char>(planAlive_), text = std::move(text), answer = std::move(answer),
                  engine = std::move(engine), now, done = std::move(done)]() mutable {
        if (alive.expired()) return;
        auto made = std::make_shared<AgentPlan>();
        // Takes copies, because the originals move into parsed below and go on to planned(). The
        // lookups are copied too, so the offloaded part doesn't need this.
        auto read = [made, answer, text, now, addresses = around.addresses, phones = phoneNumbers(around.phones)] {
            *made = AgentPlanner::parse(answer, text, std::nullopt, addresses, phones, now);
        };
        auto parsed = [this, alive, made, text = std::move(text), answer = std::move(answer),
                       engine = std::move(engine), now, done = std::move(done)]() mutable {
            if (alive.expired()) return;
            planned(std::move(text), std::move(answer), std::move(*made), std::move(engine), now, std::move(done));
        };
        around.offload(std::move(read), std::move(parsed));
    };
    if (asksContacts) {
        around.requestContacts(std::move(parse));
    } else {
        parse();
    }
}

// Builds the chat message for a plan. Contact choices are stored with the answer so that choose()
// can parse it again. Without an action the message goes out alone; with one, the action is frozen
// and the message carries the card's id.
void AgentCenter::planned(std::string text, json answer, AgentPlan plan, AgentAI engine, AgentDate now,
                          std::function<void(Messages)> done) {
    ChatMessage message = said(plan.say.empty() ? tessel::L("이렇게 할게요. 확인해 주세요.") : plan.say);
    message.suggestions = plan.ask;
    wantsFollowUp = !plan.action;
    if (!plan.contactChoices.empty()) {
        std::vector<std::string> addresses;
        // choose() picks by index from this list, so the order of the choices is kept.
        for (const auto& choice : plan.contactChoices)
            if (auto address = bracketed(choice)) addresses.push_back(std::move(*address));
        pendingChoice = PendingChoice{std::move(answer), text, std::move(addresses)};
        message.contactChoices = plan.contactChoices;
    }
    if (!plan.action) {
        done(std::vector<ChatMessage>{std::move(message)});
        return;
    }
    // Takes a copy of text, since the original is moved into freeze() below.
    auto frozen = [this, text, message = std::move(message), done = std::move(done)](FrozenAction card) mutable {
        words[card.id] = text;
        message.proposal = card.id;
        if (!runsWithoutTap(card.decision.tier)) {
            done(std::vector<ChatMessage>{std::move(message)});
            return;
        }
        // The message is held back until the act has ended, and goes out whatever state the card
        // ended in.
        runAtOnce(card.id, [message = std::move(message), done = std::move(done)](CardState) mutable {
            done(std::vector<ChatMessage>{std::move(message)});
        });
    };
    freeze(std::move(*plan.action), Origin::chat, std::move(text), std::move(engine), std::nullopt, now,
           std::move(frozen));
}

// Binds the card's id, which the executor doesn't pass along with the action. Once planAlive_ has
// expired it gives an empty list and doesn't touch the centre.
Executor::Recheck AgentCenter::recheckFor(const std::string& id) {
    return [this, alive = std::weak_ptr<char>(planAlive_), id](const AgentAction& action) {
        if (alive.expired()) return std::vector<Concern>{};
        return recheck(action, id, std::nullopt);
    };
}

void AgentCenter::runAtOnce(const std::string& id, std::function<void(CardState)> done) {
    executor.runAuto(id, recheckFor(id), perform(), std::move(done));
}

// Freezes the action and reports the card's state through done. From the chat, a card that needs
// no tap runs at once. A blocked card fails with its reasons. Any other is waited for, and that
// includes a background card whose tier would otherwise run by itself.
void AgentCenter::submit(AgentAction action, Origin origin, std::string ownerWords, double wait,
                         std::function<void(CardState)> done) {
    const AgentDate current = now();
    auto frozen = [this, origin, ownerWords, wait, done = std::move(done)](FrozenAction card) mutable {
        words[card.id] = ownerWords;
        // Copies the lines that the run has received up to now, because beginRun() empties
        // runReceived for the next run.
        cardReceived[card.id] = runReceived;
        ChatMessage message = said(tessel::L(origin == Origin::background ? "자리를 비운 사이라 카드로 남겨요."
                                                                          : "이건 확인받을게요."));
        message.proposal = card.id;
        if (origin == Origin::chat && runsWithoutTap(card.decision.tier)) {
            runAtOnce(card.id, [this, alive = std::weak_ptr<char>(planAlive_), message = std::move(message),
                                done = std::move(done)](CardState state) mutable {
                if (alive.expired()) return;
                // The outcome replaces the text that asks for a confirmation, since this card
                // never waited for one.
                message.text = std::holds_alternative<CardState::Done>(state.value) ? tessel::L("바로 했어요.")
                                                                                     : AgentToolHost::describe(state);
                around.appendMessage(std::move(message));
                done(std::move(state));
            });
            return;
        }
        // A blocked card is shown in the conversation as well; only the push to the phone and the
        // wait are left out.
        around.appendMessage(std::move(message));
        if (card.decision.tier == Tier::blocked) {
            done(CardState{CardState::Failed{joined(card.decision.reasons, " ")}});
            return;
        }
        if (origin == Origin::background) pushCard(card);
        // Counted from a fresh now() and not from current, so the time spent in freeze() doesn't
        // shorten the wait.
        const auto deadline =
            now() + std::chrono::duration_cast<AgentDate::duration>(std::chrono::duration<double>(wait));
        waitFor(card.id, deadline, std::move(done));
    };
    freeze(std::move(action), origin, std::move(ownerWords), around.ownAI(), std::nullopt, current, std::move(frozen));
}

// Polls by putting itself back on the queue until the card is final, the deadline passes or the
// run is cancelled. In the last two cases it reports the state the card has at that moment, final
// or not, or Expired if the card has left the store.
void AgentCenter::waitFor(std::string watched, AgentDate deadline, std::function<void(CardState)> done) {
    if (now() < deadline && !runCancelled) {
        // A retyped card hands the wait to its replacement; the count stops a chain that loops.
        for (std::size_t steps = 0; steps < replacedBy.size(); ++steps) {
            // If a was replaced by b and b by c, the map has two entries, and the two steps
            // allowed are just enough to get from a to c.
            const auto next = replacedBy.find(watched);
            if (next == replacedBy.end()) break;
            watched = next->second;
        }
        const auto card = pending.get(watched);
        if (card && isFinal(card->state)) {
            done(card->state);
            return;
        }
        // Waits that are no longer pending are dropped first, or the list would grow by one at
        // every poll.
        std::erase_if(planWaits_, [](const platform::Cancellable& wait) { return !wait.pending(); });
        planWaits_.push_back(queue().after(pollSeconds, [this, watched = std::move(watched), deadline,
                                                         done = std::move(done)]() mutable {
            waitFor(std::move(watched), deadline, std::move(done));
        }));
        return;
    }
    const auto card = pending.get(watched);
    done(card ? card->state : CardState{CardState::Expired{}});
}

// Words each way a run can stop. Contact choices that the run left behind are added to the message
// whatever the ending was.
std::vector<ChatMessage> AgentCenter::messages(const LoopStop& stop) const {
    struct Ending {
        ChatMessage operator()(const LoopStop::Finished& s) const {
            return said(s.say.empty() ? tessel::L("다 했어요.") : AssistantPrompt::undash(s.say));
        }
        ChatMessage operator()(const LoopStop::Asked& s) const {
            ChatMessage message = said(AssistantPrompt::undash(s.question));
            message.suggestions = s.choices;
            return message;
        }
        ChatMessage operator()(const LoopStop::HandedOff& s) const {
            return said(tessel::L("여기부터는 직접 해 주세요. ") + AssistantPrompt::undash(s.task));
        }
        ChatMessage operator()(const LoopStop::Failed& s) const { return notice(s.message); }
        ChatMessage operator()(const LoopStop::Cancelled&) const { return notice(tessel::L("멈췄어요.")); }
        ChatMessage operator()(const LoopStop::Budget&) const {
            return notice(tessel::L("일이 길어져서 여기서 멈췄어요. 이어서 하려면 다시 부탁해 주세요."));
        }
    };
    ChatMessage message = std::visit(Ending{}, stop.value);
    message.contactChoices = runChoices;
    return {std::move(message)};
}

// Clears what the last run left. If runCancelled stayed set, waitFor() would give up at its first
// look for every later card.
void AgentCenter::beginRun() {
    runCancelled = false;
    runChoices.clear();
    runReceived.clear();
    progress.set(tessel::L("생각하는 중"));
}

// A tool event goes to the progress line and to the browser's status, a thinking event to the
// progress line alone. Other events change nothing.
void AgentCenter::note(const LoopEvent& event) {
    if (const auto* tool = std::get_if<LoopEvent::Tool>(&event.value)) {
        const auto line = progressLine(tool->name, tool->note);
        progress.set(line);
        if (const auto browser = chatBrowser()) browser->setStatus(line);
    } else if (std::holds_alternative<LoopEvent::Thinking>(event.value)) {
        progress.set(tessel::L("생각하는 중"));
    }
}

}  // namespace kettlemoor
