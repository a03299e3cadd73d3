/*
 * Runs the assistant from the command line: as the bridge relay, as one planning request, or as a
 * whole tool run with its progress printed. runPlan follows a request through engine, parser,
 * guard, policy and a second reading, printing each stage and carrying out no action. runTools
 * sets up a tool host and a Claude run around it; its cards are printed and answered as cancelled.
 * The seams can replace the engine, clock, policy, browser or environment, and the usual one is
 * taken where a seam is empty. Wrong usage returns 2 before any engine starts.
 */
#include "Kettlemoor/Agent/Loop/AgentCLI.hpp"

#include <chrono>
#include <map>
#include <ostream>

#include <fmt/format.h>

#include "Kettlemoor/Agent/Browsing/BrowserError.hpp"
#include "Kettlemoor/Agent/Browsing/BrowserService.hpp"
#include "Kettlemoor/Agent/Policy/ActionReviewer.hpp"
#include "Kettlemoor/Agent/Loop/AgentBridge.hpp"
#include "Kettlemoor/Agent/Policy/AgentGuard.hpp"
#include "Kettlemoor/Agent/Loop/AgentPlanner.hpp"
#include "Kettlemoor/Agent/Policy/AgentPolicy.hpp"
#include "Kettlemoor/Agent/Policy/Airports.hpp"
#include "Kettlemoor/Agent/Center/AgentTexts.hpp"
#include "Kettlemoor/Agent/Loop/AgentToolHost.hpp"
#include "Kettlemoor/Agent/Loop/AgentTools.hpp"
#include "Kettlemoor/Agent/Loop/ClaudeAgentRun.hpp"
#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/StopOnSignals.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::AgentCLI {

using nlohmann::json;

namespace {

constexpr std::string_view planUsage =
    "사용법: Kettlemoor --agent-plan \"부탁\" [--engine claude-cli] [--contact \"이름=주소|…\"] [--pointed 주소] "
    "[--history \"q1|q2\"]\n";

const tessel::Persona persona{"마를로", tessel::PersonaStyle::friendly, {}};

// Invalid UTF-8 is replaced instead of raising an error, and a value that still cannot be written
// prints as empty text.
std::string pretty(const json& value) {
    try {
        return value.dump(2, ' ', false, json::error_handler_t::replace);
    } catch (const json::exception&) {
        return "";
    }
}

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string text;
    // The separator depends on the text so far, not on the position: "a", "", "b" with "/" gives
    // "a//b", while an empty first piece adds no separator.
    for (const auto& piece : pieces) text += (text.empty() ? "" : std::string(separator)) + piece;
    return text;
}

std::string escaped(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Compared as unsigned: where char is signed, the bytes of Korean text would be negative
        // and count as control characters. Bytes from 0x80 up pass unchanged, so UTF-8 stays
        // readable.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += fmt::format("\\u{{{:x}}}", byte);
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A clock that never runs backwards, so setting the system time during a run does not distort the
// printed durations.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Empty pieces are dropped, so "q1||q2|" gives q1 and q2. A missing option gives an empty list,
// the same as an option with an empty value.
std::vector<std::string> list(const Arguments& arguments, std::string_view option) {
    std::vector<std::string> pieces;
    const auto value = arguments.valueAfter(option);
    if (!value) return pieces;
    std::size_t start = 0;
    for (;;) {
        const auto bar = value->find('|', start);
        std::string piece = value->substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        if (!piece.empty()) pieces.push_back(std::move(piece));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return pieces;
}

std::optional<BYOProvider> engineNamed(std::string_view name) {
    std::string rest(name);
    // Every "-cli" is cut out wherever it stands, so "claude" and "claude-cli" name the same
    // engine. The comparison below is case-sensitive, and an unknown name gives nothing.
    for (auto at = rest.find("-cli"); at != std::string::npos; at = rest.find("-cli")) rest.erase(at, 4);
    if (rest == "claude") return BYOProvider::claude;
    if (rest == "codex" || rest == "chatgpt") return BYOProvider::chatgpt;
    if (rest == "gemini") return BYOProvider::gemini;
    return std::nullopt;
}

// Both a missing option and a value that cannot be read as a whole number give 20.
std::int64_t steps(const std::optional<std::string>& value) {
    return value ? AgentTexts::wholeNumber(*value).value_or(20) : 20;
}

// Writes a stop as one line, with its texts quoted and escaped, such as asked("Which?", ["a",
// "b"]). There is one overload for each kind of stop, so a kind added to the variant does not
// compile until it gets a text here.
std::string stopText(const LoopStop& stop) {
    struct Writer {
        std::string operator()(const LoopStop::Finished& s) const { return "finished(" + escaped(s.say) + ")"; }
        std::string operator()(const LoopStop::Asked& s) const {
            std::vector<std::string> choices;
            for (const auto& choice : s.choices) choices.push_back(escaped(choice));
            return "asked(" + escaped(s.question) + ", [" + joined(choices, ", ") + "])";
        }
        std::string operator()(const LoopStop::HandedOff& s) const { return "handedOff(" + escaped(s.task) + ")"; }
        std::string operator()(const LoopStop::Failed& s) const { return "failed(" + escaped(s.message) + ")"; }
        std::string operator()(const LoopStop::Cancelled&) const { return "cancelled"; }
        std::string operator()(const LoopStop::Budget&) const { return "budget"; }
    };
    return std::visit(Writer{}, stop.value);
}

int runBridge(const Arguments& arguments, std::ostream& err) {
    const auto socketPath = arguments.valueAfter("--agent-bridge");
    if (!socketPath) {
        err << "사용법: Kettlemoor --agent-bridge <소켓>\n";
        return 2;
    }
    // This call never returns, which is why no status follows it; the relay ends the process
    // itself.
    AgentBridge::relay(*socketPath);
}

int runPlan(const Arguments& arguments, std::ostream& out, std::ostream& err, const PlanSeams& seams) {
    const auto request = arguments.valueAfter("--agent-plan");
    if (!request) {
        err << planUsage;
        return 2;
    }
    const auto provider = engineNamed(arguments.valueAfter("--engine").value_or("claude-cli"));
    if (!provider) {
        err << "엔진: claude-cli, codex-cli, gemini-cli\n";
        return 2;
    }
    std::map<std::string, std::vector<std::string>> book;
    for (const auto& piece : list(arguments, "--contact")) {
        const auto equals = piece.find('=');
        // A contact needs exactly one equals sign: "a=b" is kept, while "a" and "a=b=c" are
        // skipped without a message. Repeating a name adds another address to it.
        if (equals == std::string::npos || piece.find('=', equals + 1) != std::string::npos) continue;
        book[piece.substr(0, equals)].push_back(piece.substr(equals + 1));
    }
    std::vector<AgentPlanner::ChatTurn> history;
    // Only the user's side of the earlier turns can be given, so each turn has an empty answer.
    for (const auto& piece : list(arguments, "--history")) history.push_back({piece, ""});
    const auto pointed = arguments.valueAfter("--pointed");
    const auto seconds = seams.seconds ? seams.seconds : steadySeconds;
    // The AI program stops with this mode, whichever way it is told to end.
    const platform::StopOnSignals stopping;
    const auto engine = seams.engine ? seams.engine(*provider) : std::make_unique<AgentCLIEngine>(*provider);
    // The one moment of the request: the prompt, the parser and the guard all get this value, so a
    // relative date such as "tomorrow" is read against the same day throughout.
    const AgentDate t0 = std::chrono::system_clock::now();

    const double t1 = seconds();
    json answer;
    try {
        // The last argument tells the engine which reading this is: false for the plan here, true
        // for the review further down.
        answer = engine->structured(AgentPlanner::system(persona, appLanguage()),
                                    AgentPlanner::prompt(*request, history, t0, {}, appLanguage()),
                                    AgentPlanner::schema(), false);
    } catch (const ChatError& error) {
        // A run stopped by a signal failed for that alone, which the status tells.
        if (!stopping.caught()) out << "== 오류: " << error.message() << "\n";
        return stopping.status(1);
    } catch (const std::exception& error) {
        if (!stopping.caught()) out << "== 오류: " << error.what() << "\n";
        return stopping.status(1);
    }
    out << fmt::format("== 원문 ({:.1f}초)\n", seconds() - t1) << pretty(answer) << "\n";

    // Uses find, so that asking for an unknown name returns no addresses and leaves the book
    // unchanged.
    const auto lookup = [&book](const std::string& name) {
        const auto found = book.find(name);
        return found == book.end() ? std::vector<std::string>{} : found->second;
    };
    const AgentPlan plan = AgentPlanner::parse(answer, *request, pointed, lookup, {}, t0);
    out << "== say\n" << plan.say << "\n";
    if (!plan.ask.empty()) out << "== ask\n" << joined(plan.ask, " / ") << "\n";
    // A plan may consist of words or questions alone. That is a normal end with nothing to judge,
    // so the guard, the policy and the review are skipped.
    if (!plan.action) {
        out << "== action 없음\n";
        return stopping.status(0);
    }
    const AgentAction& action = *plan.action;
    out << "== action " << rawValue(action.type()) << "\n" << pretty(action.toJSON()) << "\n";

    // Taken anew because the engine's answer may have taken a while; the guard receives both this
    // time and the time of the request.
    const auto now = std::chrono::system_clock::now();
    const std::vector<Concern> concerns =
        AgentGuard::all(action, Origin::chat, *request, t0, now, {}, {}, Airports::known);
    // The tier the user's own policy gives, as the program would decide it.
    const auto policy = seams.policy ? seams.policy() : AgentPolicy::stored(*AppDefaults::store());
    const Decision decision = AgentPolicy::decide(action, Origin::chat, policy, {}, {}, concerns, now, false);
    std::vector<std::string> messages;
    for (const auto& concern : concerns) messages.push_back(concern.message);
    out << "== 판정 " << label(decision.tier) << (messages.empty() ? "" : " · " + joined(messages, " / ")) << "\n";

    const double t2 = seconds();
    const std::string reviewPrompt = ActionReviewer::prompt(std::chrono::system_clock::now(), *request, std::nullopt,
                                                            Origin::chat, action);
    // This text stays when the engine fails or its review cannot be parsed. The review is only
    // reported: a failure here changes neither the decision printed above nor the status.
    std::string verdict = "못 함";
    try {
        const json review =
            engine->structured(ActionReviewer::system(appLanguage()), reviewPrompt, ActionReviewer::schema(), true);
        if (const auto read = ActionReviewer::parse(review)) {
            using V = ActionReviewer::ReviewVerdict::Verdict;
            // Whatever is neither ok nor ask is printed as block.
            verdict = std::string(read->verdict == V::ok ? "ok" : read->verdict == V::ask ? "ask" : "block") + ": " +
                      read->reason;
        }
    } catch (const ChatError&) {
    } catch (const std::exception&) {
    }
    out << fmt::format("== 2차 검토 ({:.1f}초) ", seconds() - t2) << verdict << "\n";
    return stopping.status(0);
}

int runTools(const Arguments& arguments, std::ostream& out, std::ostream& err, const RunSeams& seams) {
    const auto request = arguments.valueAfter("--agent-run");
    if (!request) {
        err << "사용법: Kettlemoor --agent-run \"부탁\" [--model sonnet] [--steps 20]\n";
        return 2;
    }
    // Claude Code stops with this mode, whichever way it is told to end.
    const platform::StopOnSignals stopping;
    const auto seconds = seams.seconds ? seams.seconds : steadySeconds;
    const double t0 = seconds();
    // Padded to five places so the lines align: 3.2 seconds prints as "  3.2s".
    const auto stamp = [&] { return fmt::format("{:5.1f}s", seconds() - t0); };
    // Shows the card and answers at once that it was cancelled, so no action is approved in this
    // mode and the run goes on without waiting for anyone.
    const auto printCard = [&](const AgentAction& action, Origin origin, const std::string&, double) {
        std::string described = ActionReviewer::describe(action);
        // Keeps a card on one line. The search goes on three characters further, just behind the "
        // | " that replaced the line break.
        for (auto at = described.find('\n'); at != std::string::npos; at = described.find('\n', at + 3))
            described.replace(at, 1, " | ");
        out << stamp() << " == 카드 (" << (origin == Origin::background ? "background" : "chat") << ") " << described
            << "\n" << std::flush;
        return CardState{CardState::Cancelled{}};
    };
    const auto printEvent = [&](const LoopEvent& event) {
        // Events of other kinds are passed over. Each line is flushed so that progress can be
        // followed while the run lasts, also through a pipe.
        if (const auto* tool = std::get_if<LoopEvent::Tool>(&event.value)) {
            out << stamp() << " 도구 " << tool->name << " " << tool->note << "\n" << std::flush;
        } else if (const auto* say = std::get_if<LoopEvent::Say>(&event.value)) {
            out << stamp() << " 말: " << tessel::text::prefix(say->text, 200) << "\n" << std::flush;
        }
    };
    // An off-screen browser whose engine starts at the first web tool; no personal reads.
    std::shared_ptr<AgentBrowsing> browser;
    // With neither a seam nor an off-screen factory the browser stays null, and the run goes ahead
    // without web tools.
    if (seams.browser) {
        browser = seams.browser();
    } else if (const auto& offscreen = BrowserService::shared().offscreen) {
        browser = offscreen();
    }
    AgentToolHost host(*request, printCard);
    host.browser = browser;
    // The hosts a run starts with come from the user's own request: those found in its lower-cased
    // text, joined with the sites found in the text as typed.
    host.allowedHosts = AgentToolHost::hosts(tessel::text::lowered(*request));
    host.allowedHosts.merge(AgentToolHost::typedSites(*request));
    const bool browsing = browser != nullptr;
    // The same browsing flag goes to the system prompt and to the tool list, so the model is not
    // told of web tools it has not been given.
    ClaudeAgentRun run(AgentToolHost::system(persona, browsing, false, appLanguage()),
                       AgentTools::available(false, browsing), host,
                       {steps(arguments.valueAfter("--steps")), 360}, arguments.valueAfter("--model"), printEvent);
    if (seams.environment) run.environment = *seams.environment;
    const auto now = std::chrono::system_clock::now();
    // Blank lines part the sections: the current time, the language, the request, and the closing
    // instruction to end with finish, which is how a completed run is reported.
    const std::string prompt = "[지금]\n" + AgentTexts::nowLine(now) + " (" + isoDate(now) + ")\n\n" +
                               AssistantPrompt::languageBlock(appLanguage()) + "\n\n[사용자 요청]\n" + *request +
                               "\n\n도구를 써서 해 줘. 다 했거나 더 할 수 없으면 finish로 끝내.";
    const LoopStop stop = run.run(prompt);
    // How the run ended is told by this line; a failed run or a used-up budget does not alter the
    // status passed below.
    out << stamp() << " == 끝: " << stopText(stop) << "\n" << std::flush;
    // A browser handed over to the owner, or showing no page, names none. One the run never used
    // is not started just to say so.
    if (browser && host.webRead) {
        // Asking for the current page may fail even after web use; the line is then left out and
        // the run still counts as ended.
        try {
            const std::string last = browser->current().url;
            out << "== 마지막 페이지 " << last << "\n" << std::flush;
        } catch (const BrowserError&) {
        }
    }
    return stopping.status(0);
}

}  // namespace kettlemoor::AgentCLI
