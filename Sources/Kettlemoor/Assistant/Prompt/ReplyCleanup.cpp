// AssistantPrompt::clean and its steps: whatever engine answered, the reply is made fit for the
// speech bubble here, or emptied when it cannot be shown.

#include <algorithm>
#include <set>

#include <unicode/uchar.h>

#include "Kettlemoor/Assistant/Prompt/AssistantPrompt.hpp"
#include "Kettlemoor/Assistant/Intents/Calc.hpp"
#include "Kettlemoor/Assistant/Prompt/ChatRequest.hpp"
#include "Kettlemoor/Assistant/Intents/Feeling.hpp"
#include "Kettlemoor/Assistant/Prompt/SpeechLevel.hpp"
#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::AssistantPrompt {

namespace tm = textmatch;

namespace {

const tm::Words requestEndings{"줘", "주세요", "줄래", "줄래요", "주라"};
constexpr std::size_t weighedSentences = 40;

std::u32string u32(std::string_view text) { return tessel::text::codePoints(text); }
std::string utf8(std::u32string_view text) { return tessel::text::encodeUTF8(text); }

// The text without each listed leading word that leaves more than four characters behind.
std::u32string withoutLeading(std::u32string text, std::initializer_list<std::u32string_view> words) {
    // The words are tried once each in list order, so a later word can still be removed after an
    // earlier one, but not the other way round. The length condition keeps a short reply from
    // being reduced to almost nothing.
    for (const auto word : words) {
        if (std::u32string_view(text).starts_with(word) && text.size() - word.size() > 4) text.erase(0, word.size());
    }
    return text;
}

// Overlapping two-character pieces, repeats included: ABCD gives AB, BC, CD. They serve as a cheap
// measure of likeness that survives changed endings. With hangulOnly, pairs touching a digit,
// letter or mark are left out. Text shorter than two characters gives none.
std::vector<std::u32string> pairs(const std::u32string& text, bool hangulOnly) {
    std::vector<std::u32string> out;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (hangulOnly && !(tm::isHangulSyllable(text[i]) && tm::isHangulSyllable(text[i + 1]))) continue;
        out.push_back(text.substr(i, 2));
    }
    return out;
}

std::u32string lastWord(std::string_view text) {
    const std::string trimmed = tessel::text::trimmed(text);
    const auto space = trimmed.find_last_of(' ');
    return u32(squeeze(space == std::string::npos ? trimmed : trimmed.substr(space + 1)));
}

// True when every number in the sentence occurs in allowed; a sentence without numbers passes.
// Commas are taken out of the match, so "1,234.5" is looked up as "1234.5", and allowed must have
// had its own commas removed as well.
bool numbersGiven(std::string_view sentence, const std::string& allowed) {
    static const tm::Pattern number(R"(\d[\d,]*(?:\.\d+)?)");
    for (const auto& match : number.all(sentence)) {
        if (!tm::contains(allowed, tm::replacingAll(*match.groups[0], ",", ""))) return false;
    }
    return true;
}

// Catches machine readings volunteered in an unrelated answer. Both conditions are needed: the
// sentence holds a number character, and it names a metric that the question does not. "메모리"
// without a figure is let through, and so is a figure for a metric the user did ask about.
bool offTopic(std::string_view sentence, const std::string& squeezedQuestion) {
    static const tm::Pattern metric(R"((?i)cpu|메모리|배터리|저장\s?공간)");
    bool numeric = false;
    for (const char32_t c : u32(sentence)) numeric = numeric || (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0;
    if (!numeric) return false;
    for (const auto& match : metric.all(sentence)) {
        if (!tm::contains(squeezedQuestion, squeeze(*match.groups[0]))) return true;
    }
    return false;
}

// The intent's own checks; false when the reply is unusable.
bool checkedForIntent(std::vector<std::string>& sentences, const ChatRequest& request, bool polite) {
    // Needs at least one sentence, because the front one is read at once; clean returns earlier
    // when there is none. In the checks below, a bad first sentence rejects the whole reply, as it
    // carries the direct answer, while a bad later sentence is just dropped.
    const std::string question = squeeze(request.question);
    switch (request.resolvedIntent()) {
    case AssistantIntent::mac: {
        // Numbers may come from the question, the facts, the hints and the user's earlier
        // questions. Earlier replies are left out on purpose of the check: a figure the model made
        // up once must not count as given the next time.
        std::string allowed = request.question;
        for (const auto* list : {&request.facts, &request.hints}) {
            for (const auto& line : *list) allowed += " " + line;
        }
        for (const auto& turn : request.history) allowed += " " + turn.user;
        allowed = tm::replacingAll(tm::compact(allowed), ",", "");
        // Must run before the erase below, which would otherwise remove a bad first sentence and
        // let the second one pose as the answer.
        if (!numbersGiven(sentences.front(), allowed)) return false;
        std::erase_if(sentences, [&](const std::string& s) { return !numbersGiven(s, allowed); });
        return true;
    }
    case AssistantIntent::calc: {
        const auto result = Calc::result(request.question);
        if (!result) return true;
        const std::string value = squeeze(*result);
        // The worked result has to appear in at least one sentence; which one does not matter.
        // Without a result there is nothing to compare, so the reply passes.
        return std::any_of(sentences.begin(), sentences.end(),
                           [&](const std::string& s) { return tm::contains(squeeze(s), value); });
    }
    case AssistantIntent::joke:
    case AssistantIntent::vague:
    case AssistantIntent::general:
        if (offTopic(sentences.front(), question)) return false;
        std::erase_if(sentences, [&](const std::string& s) { return offTopic(s, question); });
        if (request.resolvedIntent() == AssistantIntent::general) {
            sentences = Feeling::settle(std::move(sentences), request.question, polite);
        }
        return true;
    default: return true;
    }
}

}  // namespace

// Ends a sentence at . ! or ? only when white space or the end of the text follows, so "3.5" stays
// whole and "..." breaks after its last dot. Closing quotes and brackets right after the mark stay
// with the sentence they close. Text after the last mark becomes a sentence too, and blank pieces
// are dropped.
std::vector<std::string> split(std::string_view text) {
    static constexpr std::u32string_view closers = U"\"'”’)」*";
    const std::u32string chars = u32(text);
    std::vector<std::string> sentences;
    std::u32string current;
    const auto finish = [&] {
        std::string sentence = tessel::text::trimmed(utf8(current));
        if (!sentence.empty()) sentences.push_back(std::move(sentence));
        current.clear();
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        current += chars[i];
        if (chars[i] != U'.' && chars[i] != U'!' && chars[i] != U'?') continue;
        while (i + 1 < chars.size() && closers.find(chars[i + 1]) != std::u32string_view::npos) current += chars[++i];
        if (i + 1 == chars.size() || u_isUWhiteSpace(static_cast<UChar32>(chars[i + 1]))) finish();
    }
    finish();
    return sentences;
}

// Judges two sentences to say the same thing in three steps of growing tolerance: equal after
// squeezing and dropping a leading connective, one contained in the other when both have at least
// 8 characters, or nearly equal sets of character pairs.
bool same(std::string_view a, std::string_view b) {
    const auto core = [](std::string_view s) {
        return withoutLeading(u32(squeeze(s)), {U"그래도", U"그리고", U"그래서", U"하지만", U"그런데", U"또", U"정말"});
    };
    const std::u32string x = core(a), y = core(b);
    if (x == y) return true;
    if (x.size() > 7 && y.size() > 7 && (x.find(y) != std::u32string::npos || y.find(x) != std::u32string::npos)) {
        return true;
    }
    const auto xs = pairs(x, false), ys = pairs(y, false);
    const std::set<std::u32string> setX(xs.begin(), xs.end()), setY(ys.begin(), ys.end());
    if (setX.size() < 6 || setY.size() < 6) return false;
    std::size_t shared = 0;
    for (const auto& pair : setX) shared += setY.count(pair);
    // Measured against the smaller set, so added words do not hide a repetition. With 6 to 9 pairs
    // all must be shared, since 8 of 9 is 0.89; from 10 pairs on one may differ, 9 of 10 being
    // just enough.
    return static_cast<double>(shared) / static_cast<double>(std::min(setX.size(), setY.size())) >= 0.9;
}

// Repairs sentences that break off after a digit and an ellipsis, which split has cut from their
// continuation. The ellipsis is dropped and the next sentence joined on. If nothing follows, a
// closing phrase is added: "3.14159..." becomes "3.14159처럼 이어져." in casual speech.
std::vector<std::string> finished(const std::vector<std::string>& sentences, bool polite) {
    static const tm::Pattern trailing(R"((\d)\s*,?\s*(?:\.{2,}|…)\s*$)");
    const auto mended = [](const std::string& sentence, const tm::Match& match, std::string_view tail) {
        return sentence.substr(0, match.begin) + *match.groups[1] + std::string(tail);
    };
    std::vector<std::string> out;
    for (const auto& sentence : sentences) {
        const auto match = out.empty() ? std::nullopt : trailing.first(out.back());
        if (match) {
            out.back() = mended(out.back(), *match, " " + sentence);
        } else {
            out.push_back(sentence);
        }
    }
    if (!out.empty()) {
        if (const auto match = trailing.first(out.back())) {
            out.back() = mended(out.back(), *match, tessel::L(polite ? "처럼 이어져요." : "처럼 이어져."));
        }
    }
    return out;
}

// Recognises a reply that hands the user's request back: it ends like a request, and at least half
// of its Hangul pairs occur in the question. Below 3 pairs there is too little to judge; with 3,
// two must match.
bool parrots(std::string_view sentence, std::string_view question) {
    const std::u32string s =
        withoutLeading(u32(squeeze(sentence)), {U"응", U"네", U"그래", U"좋아", U"알겠어", U"알겠어요", U"물론"});
    if (!tm::endsWithAny(utf8(s), requestEndings)) return false;
    const auto p = pairs(s, true);
    const auto q = pairs(u32(squeeze(question)), true);
    const std::set<std::u32string> asked(q.begin(), q.end());
    if (p.size() < 3) return false;
    const auto found = std::count_if(p.begin(), p.end(), [&](const auto& pair) { return asked.contains(pair); });
    return static_cast<std::size_t>(found) * 2 >= p.size();
}

// Tells whether the opening sentence merely returns the question. The flag more says that other
// sentences follow; without it the looser tests are off, so that a lone sentence is not thrown
// away over a partial likeness.
bool echoes(std::string_view sentence, std::string_view question, bool more) {
    if (parrots(sentence, question)) return true;
    const std::string s = squeeze(sentence), q = squeeze(question);
    // The last-word test is for plain statements, not for requests or questions. After "너무 피곤해",
    // an opening "많이 피곤하구나" shares the first two characters of its last word and ends in "구나", so
    // it counts as an echo when more follows.
    const bool request = tm::endsWithAny(q, {"줘", "주세요", "줄래", "줄래요", "주라", "줘요"});
    if (!request && !tm::endsWith(question, "?")) {
        const std::u32string lastS = lastWord(sentence), lastQ = lastWord(question);
        if (lastS.size() >= 2 && lastQ.size() >= 2) {
            if (lastS == lastQ) {
                if (more || s == q) return true;
            } else if (more && lastS.substr(0, 2) == lastQ.substr(0, 2) &&
                       tm::endsWithAny(utf8(lastS), {"구나", "군요", "겠다", "겠어", "겠네", "겠어요", "겠네요", "지",
                                                     "죠", "잖아", "을까", "ㄹ까"})) {
                return true;
            }
        }
    }
    if (!tm::endsWith(sentence, "?")) return false;
    if (s == q) return true;
    if (!more) return false;
    const std::u32string squeezed = u32(s);
    // For a question asked back, a single shared Hangul pair is enough, given that an answer comes
    // after it.
    for (const auto& pair : pairs(u32(q), true)) {
        if (squeezed.find(pair) != std::u32string::npos) return true;
    }
    return false;
}

// Cuts by characters to at most max, treating values below 1 as 1. It prefers the last sentence
// end within the limit, unless that would keep too little: for 220 the mark must sit at index 73
// or later. Otherwise 219 characters and "…" make exactly 220.
std::string clip(std::string_view text, int max) {
    const std::u32string chars = u32(text);
    const auto limit = static_cast<std::size_t>(std::max(max, 1));
    if (chars.size() <= limit) return std::string(text);
    const std::u32string head = chars.substr(0, limit);
    const auto end = head.find_last_of(U".!?~。");
    if (end != std::u32string::npos && end >= limit / 3) return tessel::text::trimmed(utf8(head.substr(0, end + 1)));
    return utf8(head.substr(0, limit - 1)) + "…";
}

// The order matters: wrappers come off first, then wording and speech level are corrected, and
// only then is the text split, so that sentences are compared in one level. An empty result means
// the reply cannot be used. Without a request, the checks against the question are skipped.
std::string clean(std::string_view reply, const tessel::Persona& persona, int max, const ChatRequest* request) {
    static const tm::Pattern promptTalk(
        R"((?:(?:현재|지금)\s*)?\[?(?:상태 해석|자료|지금 컴퓨터 상태|컴퓨터 상태)\]?(?:에 따르면|에 의하면|을 보면|를 보면|\s*:)\s*,?\s*)");
    // Counts commas that follow something other than a digit, so a run of words is seen as a list
    // while "1, 2, 3" is not.
    static const tm::Pattern enumeration(R"([^\d\s.],)");
    const bool polite = persona.style == tessel::PersonaStyle::polite;

    std::string text = tessel::text::trimmed(undash(reply));
    // Each label is tried in turn, so a name followed by "답:" loses both.
    for (const std::string& label : {persona.name + ":", persona.name + " :", std::string("답:")}) {
        if (tm::startsWith(text, label)) text = tm::trimmedBlanks(std::string_view(text).substr(label.size()));
    }
    const std::u32string chars = u32(text);
    const auto quote = [](char32_t c, std::u32string_view marks) { return marks.find(c) != std::u32string_view::npos; };
    // Quotes are removed only as a pair around the whole text; the size test keeps a lone quote
    // mark from counting as both ends.
    if (chars.size() >= 2 && quote(chars.front(), U"\"“'") && quote(chars.back(), U"\"”'")) {
        text = utf8(std::u32string_view(chars).substr(1, chars.size() - 2));
    }
    text = plain(text);
    if (degenerate(text)) return {};
    text = promptTalk.replacingAll(text, "");
    for (const auto word : {"사용자님의 ", "사용자의 ", "너의 "}) text = tm::replacingAll(std::move(text), word, "");
    text = polite ? Jondaet::fix(text) : Banmal::fix(text);

    // Each sentence is weighed against every one kept before it, and a bubble shows a few: those
    // past the first few dozen of however long a reply are never weighed.
    std::vector<std::string> said = split(text);
    if (said.size() > weighedSentences) said.resize(weighedSentences);
    std::vector<std::string> sentences;
    for (auto& sentence : said) {
        if (std::none_of(sentences.begin(), sentences.end(), [&](const std::string& kept) { return same(kept, sentence); })) {
            sentences.push_back(std::move(sentence));
        }
    }
    sentences = finished(sentences, polite);
    std::erase_if(sentences, [](const std::string& s) { return enumeration.all(s).size() >= 5; });

    if (request) {
        if (!sentences.empty() && echoes(sentences.front(), request->question, sentences.size() > 1)) {
            sentences.erase(sentences.begin());
        }
        // Removing the echo may have left nothing. The checks below rely on this return: all_of is
        // true for an empty list, and checkedForIntent reads the first sentence.
        if (sentences.empty()) return {};
        const std::string question = squeeze(request->question);
        if (std::all_of(sentences.begin(), sentences.end(), [&](const std::string& s) {
                return tm::endsWith(s, "?") && squeeze(s) == question;
            })) {
            return {};
        }
        if (!checkedForIntent(sentences, *request, polite)) return {};
    }
    const std::size_t kept = request && request->strong ? 5 : 3;
    if (sentences.size() > kept) sentences.resize(kept);
    std::string joined;
    for (const auto& sentence : sentences) joined += (joined.empty() ? "" : " ") + sentence;
    return clip(joined, max);
}

}  // namespace kettlemoor::AssistantPrompt
