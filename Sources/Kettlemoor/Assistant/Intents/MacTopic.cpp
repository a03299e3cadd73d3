/*
 * Decides which readings of the computer a question is about and cuts lists of facts and hints
 * down to those topics. asked matches the question against a table of word lists, in which some
 * words count only if the question also names the machine. focus goes back to the same table to
 * pick facts by their prefix and hints by a word in them. A new topic therefore needs a row that
 * serves both the questions and the lines shown for it.
 */
#include "Kettlemoor/Assistant/Intents/MacTopic.hpp"

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"

namespace kettlemoor {

namespace tm = textmatch;

std::string_view rawValue(MacTopic topic) {
    switch (topic) {
    case MacTopic::cpu: return "cpu";
    case MacTopic::memory: return "memory";
    case MacTopic::storage: return "storage";
    case MacTopic::battery: return "battery";
    case MacTopic::heat: return "heat";
    case MacTopic::network: return "network";
    case MacTopic::uptime: return "uptime";
    }
    return "cpu";
}

namespace mactopic {

namespace {

// In asked, words count by themselves and anchoredWords only when the question names the machine.
// factPrefixes and hintWords are compared with facts and hints as they stand, so their case
// matters.
struct TopicWords {
    MacTopic topic;
    tm::Words words;
    tm::Words anchoredWords;
    tm::Words factPrefixes;
    tm::Words hintWords;
};

const std::vector<TopicWords>& topicTable() {
    static const std::vector<TopicWords> table{
        {MacTopic::cpu, {"cpu", "씨피유"}, {"바쁜 앱", "프로세스", "process", "busy app"}, {"CPU:", "바쁜 앱:"}, {"CPU", "느릴"}},
        {MacTopic::memory, {"메모리", " 램", " ram", "memory"}, {}, {"메모리:"}, {"메모리"}},
        {MacTopic::storage,
         {"저장 공간", "저장공간", "남은 용량", "용량 남", "디스크", "ssd", " disk", "my storage", "storage space"},
         {"저장", "용량", "storage"},
         {"저장 공간:"},
         {"저장"}},
        {MacTopic::battery, {"배터리", "battery"}, {"충전", "전원", "charg"}, {"배터리:"}, {"배터리"}},
        {MacTopic::heat, {"발열", "팬 소리", "팬이"}, {"뜨거", "heat", " fan"}, {"발열:"}, {"뜨거"}},
        {MacTopic::network,
         {"와이파이", "wifi", "wi-fi"},
         {"인터넷", "네트워크", "다운로드", "업로드", "internet", "network"},
         {"네트워크:"},
         {}},
        {MacTopic::uptime,
         {"재시동", "재부팅", "uptime", "업타임", "켜진 지", "켜진지"},
         {"켜진", "켜 둔", "켜둔", "껐다", "restart", "reboot"},
         {"켜진 지:"},
         {"오래 켜"}},
    };
    return table;
}

const std::vector<std::pair<std::string_view, std::string_view>> typos{
    {"상테", "상태"}, {"어떄", "어때"}, {"어떼", "어때"}, {"컴터", "컴퓨터"}, {"괜잖", "괜찮"}};

// These are looked up in the spaced text only, which is why forms with and without the space, such
// as "내 맥" and "내맥", are both listed.
const tm::Words anchors{"내 맥", "이 컴퓨터", "맥 상태", "맥북", "맥이", "맥은", "맥 괜찮", "내 컴퓨터", "이 컴퓨터",
                        "내 노트북", "이 노트북", "my mac", "this mac", "mac ok", "my computer", "this computer",
                        "my laptop", "내컴퓨터", "내맥", "이컴퓨터", "내노트북", "컴퓨터 상태", "컴퓨터상태",
                        "노트북 상태", "노트북상태", "pc 상태", "pc상태", "내 pc", "컴퓨터 괜찮", "노트북 괜찮",
                        "컴퓨터 어때", "노트북 어때", "my pc"};
const tm::Words conceptWords{"뭐야", "뭔데", "뭐예요", "뭐에요", "뭔가요", "무엇", "차이", "뜻",
                             "이란", "란 ", "설명", "what is", "what's a", "difference", "explain", "mean"};
const tm::Words usageWords{"얼마", "몇", "써", "쓰", "사용", "남", "상태", "괜찮", "부족",
                           "많이", "높", "낮", "지금", "현재", "how much", "now", "usage"};
const tm::Words adviceWords{"쓰는 법", "쓰는법", "하는 법", "하는법", "방법", "팁", "오래 쓰",
                            "오래쓰", "아끼", "늘리는", "관리법", "how to", "tips"};
const tm::Words statusWords{"지금", "현재", "얼마", "몇 ", "남았", "남은"};
const tm::Words networkWords{"와이파이", "wifi", "wi-fi", "인터넷", "네트워크", "다운로드", "업로드", "internet", "network"};
const tm::Words slowWords{"느려", "느리", "느린데", "느림", "버벅", "렉 걸", "렉걸", "렉이",
                          "렉 심", "렉심", "렉 있", "렉있", "멈춰", "끊겨", "slow"};
const tm::Words appWords{"앱", "app", "프로그램"};
const tm::Words hogWords{"많이 먹", "제일 먹", "잡아먹", "많이 써", "많이 쓰", "차지", "바쁜", "무거운", "hog", "using the most"};

constexpr std::string_view heatCalm = "발열은 정상 범위, 걱정 없음";

// The padded text (a space, then the text) and its form without white space.
struct Forms {
    // The leading space lets a word such as " ram" match at the very start of the text and yet not
    // inside "program".
    std::string padded;
    std::string compact;
    explicit Forms(const std::string& text) : padded(" " + text), compact(tm::compact(text)) {}

    bool hits(const tm::Words& words) const {
        for (const auto word : words) {
            if (tm::contains(padded, word)) return true;
            // Finds a word the user split, such as "와이 파이". A word that holds a space could not
            // match here, as this form has none.
            if (!tm::contains(word, " ") && tm::contains(compact, word)) return true;
        }
        return false;
    }
    bool anchored() const { return tm::containsAny(padded, anchors); }
};

std::string fixed(std::string_view question) {
    std::string text = tm::lower(question);
    // Correcting the spelling before the lookup lets "컴터 상테" reach the anchor "컴퓨터 상태".
    for (const auto& [from, to] : typos) text = tm::replacingAll(std::move(text), from, to);
    return text;
}

bool hog(const Forms& forms) { return forms.hits(appWords) && forms.hits(hogWords); }

Topics all() { return {tessel::allCases<MacTopic>().begin(), tessel::allCases<MacTopic>().end()}; }

}  // namespace

bool isSlow(std::string_view question) {
    // The word boundaries keep "flag" from counting as lag.
    static const tm::Pattern lag(R"(\blag(s|gy|ging)?\b)");
    const std::string lowered = tm::lower(question);
    if (lag.found(lowered)) return true;
    const std::string compact = tm::compact(lowered);
    for (const auto word : slowWords) {
        if (tm::contains(lowered, word) || tm::contains(compact, tm::compact(word))) return true;
    }
    return false;
}

bool isHog(std::string_view question) { return hog(Forms(fixed(question))); }

Topics asked(std::string_view question) {
    const Forms forms(fixed(question));
    const bool anchored = forms.anchored();
    // This must come before the concept test: "무거운 앱 뭐야" holds "뭐야" and no usage word, so it would
    // otherwise return no topics.
    if (hog(forms)) return {MacTopic::cpu, MacTopic::memory};
    const bool slow = isSlow(question);
    // "메모리가 뭐야" asks for a definition and gets no topics. Naming the machine, a usage word or a
    // complaint about slowness turns it back into a question about this computer.
    if (!anchored && forms.hits(conceptWords) && !forms.hits(usageWords) && !slow) return {};
    // Requests for advice get no topics even when the machine is named or slow: "맥북 배터리 아끼는 방법"
    // gives none, unless a status word such as "지금" is there too.
    if (forms.hits(adviceWords) && !forms.hits(statusWords)) return {};
    if (slow) {
        Topics topics = all();
        // A complaint about slowness brings in the other topics unasked, but the network stays
        // only when it is named, as in "인터넷이 느려".
        if (!forms.hits(networkWords)) topics.erase(MacTopic::network);
        return topics;
    }
    Topics topics;
    for (const auto& entry : topicTable()) {
        if (forms.hits(entry.words) || (anchored && forms.hits(entry.anchoredWords))) topics.insert(entry.topic);
    }
    // "내 맥 상태 어때" names the machine but no topic, so it gets them all. Without an anchor the
    // result stays empty.
    if (topics.empty() && anchored) return all();
    return topics;
}

// Looser than asked: "충전" alone counts here with no mention of the machine, and requests for a
// definition or advice are not ruled out.
bool mentions(std::string_view text) {
    const Forms forms(tm::lower(text));
    for (const auto& entry : topicTable()) {
        if (forms.hits(entry.words) || forms.hits(entry.anchoredWords)) return true;
    }
    return false;
}

std::pair<std::vector<std::string>, std::vector<std::string>> focus(const std::vector<std::string>& facts,
                                                                    const std::vector<std::string>& hints,
                                                                    const Topics& on) {
    // With all topics asked, the lists go back untouched and the calm heat line below is not
    // added. With none asked, both come back empty.
    if (on.size() == tessel::allCases<MacTopic>().size()) return {facts, hints};
    std::vector<std::string> keptFacts, keptHints;
    const auto askedEntries = [&](auto&& test) {
        for (const auto& entry : topicTable()) {
            if (on.contains(entry.topic) && test(entry)) return true;
        }
        return false;
    };
    for (const auto& hint : hints) {
        if (askedEntries([&](const TopicWords& e) { return tm::containsAny(hint, e.hintWords); })) keptHints.push_back(hint);
    }
    // A hint with "뜨거" always survives the filter above, as that is a hint word of heat, so its
    // absence from keptHints means none was passed in. The hints must therefore be filtered first.
    if (on.contains(MacTopic::heat)) {
        bool warm = false;
        for (const auto& hint : keptHints) warm = warm || tm::contains(hint, "뜨거");
        if (!warm) keptHints.emplace_back(heatCalm);
    }
    for (const auto& fact : facts) {
        if (askedEntries([&](const TopicWords& e) {
                for (const auto prefix : e.factPrefixes) {
                    if (tm::startsWith(fact, prefix)) return true;
                }
                return false;
            })) {
            keptFacts.push_back(fact);
        }
    }
    return {keptFacts, keptHints};
}

}  // namespace mactopic

}  // namespace kettlemoor
