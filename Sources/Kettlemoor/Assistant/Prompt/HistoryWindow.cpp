/*
 * Bounds the conversation a prompt carries by count: window keeps the newest turns whole and hands
 * the older ones to fold, which shrinks them to short questions inside the running summary. With 8
 * turns, 2 are folded and 6 are returned.
 */
#include "Kettlemoor/Assistant/Prompt/HistoryWindow.hpp"

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::AssistantPrompt {

namespace {

constexpr std::size_t keptTurns = 6;
constexpr std::size_t keptPieces = 5;
constexpr std::size_t pieceLength = 30;
constexpr std::string_view separator = " / ";

}  // namespace

std::pair<std::string, std::vector<ChatTurn>> window(const std::vector<ChatTurn>& turns, std::string_view summary) {
    if (turns.size() <= keptTurns) return {std::string(summary), turns};
    const auto split = turns.end() - keptTurns;
    return {fold({turns.begin(), split}, summary), {split, turns.end()}};
}

std::string fold(const std::vector<ChatTurn>& turns, std::string_view summary) {
    std::vector<std::string> pieces;
    // The earlier summary is taken apart again so that its pieces count toward the same limit as
    // the new ones. An empty summary skips the loop, since it would otherwise add one empty piece.
    for (std::size_t start = 0; !summary.empty();) {
        const auto at = summary.find(separator, start);
        pieces.emplace_back(summary.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + separator.size();
    }
    for (const ChatTurn& turn : turns) {
        std::string question = textmatch::replacingAll(tessel::text::trimmed(turn.user), "\n", " ");
        if (tessel::text::characterCount(question) > pieceLength) question = tessel::text::prefix(question, pieceLength) + "…";
        pieces.push_back(std::move(question));
    }
    // The oldest pieces go first: 7 pieces give first = 2.
    const std::size_t first = pieces.size() > keptPieces ? pieces.size() - keptPieces : 0;
    std::string joined;
    for (std::size_t i = first; i < pieces.size(); ++i) {
        if (i > first) joined += separator;
        joined += pieces[i];
    }
    return joined;
}

}  // namespace kettlemoor::AssistantPrompt
