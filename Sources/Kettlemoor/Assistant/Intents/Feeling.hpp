#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The feelings a message can state, with an acknowledgement and one small suggestion for each.
namespace kettlemoor::Feeling {

struct Kind {
    std::vector<std::string_view> stems;
    std::string_view banmalAck, banmalTip, politeAck, politeTip;
    friend bool operator==(const Kind& a, const Kind& b) { return a.stems == b.stems; }
};

const std::vector<Kind>& kinds();

// The feeling the message states, or none.
const Kind* kind(std::string_view text);
// Whether the sentence ends like an acknowledgement ("…구나", "…겠다").
bool empathizes(std::string_view sentence);
// An answer to a feeling question with wrong acknowledgements, guesses and questions back
// dropped, the acknowledgement put first and a suggestion added when only one sentence is left.
std::vector<std::string> settle(std::vector<std::string> sentences, std::string_view question, bool polite);

}  // namespace kettlemoor::Feeling
