/*
 * Gathers the texts that C++ sources hold: all string literals, and apart from them the literals
 * that are keys in calls of L. readSourceTexts walks a folder and hands each file to readSource,
 * which has Lexer split the code into tokens and asks callsHelper at each token whether a key
 * follows. The files all add to one SourceTexts. Nothing is parsed beyond tokens and bracket
 * depth, so a call is recognised by its neighbouring tokens alone.
 */
#include "Kettlemoor/Texts/SourceTexts.hpp"

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "TesselCore/Text/Text.hpp"

namespace texts {
namespace {

// A literal's text is its value, without quotes and with escapes resolved. A mark is a single
// character, so "->" arrives as two tokens.
struct Token {
    enum class Kind { literal, name, number, mark } kind;
    std::string text;
};

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           static_cast<unsigned char>(c) >= 0x80;
}

class Lexer {
public:
    explicit Lexer(std::string_view code) : code_(code) {}

    std::vector<Token> tokens() {
        std::vector<Token> out;
        while (at_ < code_.size()) {
            if (skipSpaceOrComment()) continue;
            // Tried before names, since the L of L"x" would otherwise be read as a name.
            if (auto literal = stringLiteral()) {
                if (!out.empty() && out.back().kind == Token::Kind::literal)
                    out.back().text += *literal;  // "a" "b" is one literal
                else
                    out.push_back({Token::Kind::literal, std::move(*literal)});
                continue;
            }
            const char c = code_[at_];
            // Leaves no token; the quote in '"' would otherwise open a string.
            if (c == '\'') {
                skipCharLiteral();
            } else if (c >= '0' && c <= '9') {
                while (at_ < code_.size() && (isNameChar(code_[at_]) || code_[at_] == '.' || code_[at_] == '\'')) ++at_;
                // The loop took digit separators along, so the ' in 1'000 does not start a
                // character literal. Only the kind matters later, hence the fixed text.
                out.push_back({Token::Kind::number, "0"});
            } else if (isNameChar(c)) {
                const std::size_t start = at_;
                while (at_ < code_.size() && isNameChar(code_[at_])) ++at_;
                out.push_back({Token::Kind::name, std::string(code_.substr(start, at_ - start))});
            } else {
                out.push_back({Token::Kind::mark, std::string(1, c)});
                ++at_;
            }
        }
        return out;
    }

private:
    // Takes one blank or one comment per call, so tokens() checks for the end of the code before
    // the next. Include lines count as space, which keeps header paths out of the literals.
    bool skipSpaceOrComment() {
        const char c = code_[at_];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++at_;
        } else if (code_.substr(at_, 2) == "//") {
            const auto end = code_.find('\n', at_);
            at_ = end == std::string_view::npos ? code_.size() : end;
        } else if (code_.substr(at_, 2) == "/*") {
            const auto end = code_.find("*/", at_ + 2);
            at_ = end == std::string_view::npos ? code_.size() : end + 2;
        } else if (c == '#' && code_.substr(at_, 8) == "#include") {
            const auto end = code_.find('\n', at_);
            at_ = end == std::string_view::npos ? code_.size() : end;
        } else {
            return false;
        }
        return true;
    }

    // A literal with an optional u8, u, U or L prefix, raw or not; none when the text here is none.
    std::optional<std::string> stringLiteral() {
        if (at_ > 0 && isNameChar(code_[at_ - 1])) return std::nullopt;
        std::size_t quote = at_;
        // u8 stands before u: the first match ends the loop, and u would leave the 8 in front of
        // the quote.
        for (std::string_view prefix : {"u8", "u", "U", "L"}) {
            if (code_.substr(at_, prefix.size()) == prefix) {
                quote = at_ + prefix.size();
                break;
            }
        }
        const bool raw = quote < code_.size() && code_[quote] == 'R';
        if (raw) ++quote;
        if (quote >= code_.size() || code_[quote] != '"') return std::nullopt;
        if (raw) {
            const auto open = code_.find('(', quote);
            // In R"x(a)x" the delimiter is x, so the text ends at )x" and a quote inside it is
            // kept.
            const std::string close = ")" + std::string(code_.substr(quote + 1, open - quote - 1)) + "\"";
            const auto end = code_.find(close, open);
            std::string text(code_.substr(open + 1, end - open - 1));
            at_ = end + close.size();
            return text;
        }
        at_ = quote + 1;
        std::string text;
        while (at_ < code_.size() && code_[at_] != '"') {
            if (code_[at_] == '\\') escape(text);
            else text += code_[at_++];
        }
        ++at_;
        return text;
    }

    void escape(std::string& text) {
        const char c = code_[at_ + 1];
        at_ += 2;
        switch (c) {
            case 'n': text += '\n'; return;
            case 't': text += '\t'; return;
            case 'r': text += '\r'; return;
            case '0': text += '\0'; return;
            case 'u': codePoint(text, 4); return;
            case 'U': codePoint(text, 8); return;
            case 'x': codePoint(text, 2); return;
            default: text += c; return;
        }
    }

    void codePoint(std::string& text, std::size_t digits) {
        const char32_t point = static_cast<char32_t>(std::stoul(std::string(code_.substr(at_, digits)), nullptr, 16));
        at_ += digits;
        text += digits == 2 ? std::string(1, static_cast<char>(point)) : tessel::text::encodeUTF8(std::u32string_view(&point, 1));
    }

    void skipCharLiteral() {
        ++at_;
        while (at_ < code_.size() && code_[at_] != '\'') at_ += code_[at_] == '\\' ? 2 : 1;
        ++at_;
    }

    std::string_view code_;
    std::size_t at_ = 0;
};

// `L(` as a call of the helper: not a member (`x.L(`, `x->L(`) and not its declaration
// (`std::string L(`).
bool callsHelper(const std::vector<Token>& tokens, std::size_t at) {
    if (tokens[at].kind != Token::Kind::name || tokens[at].text != "L") return false;
    if (at + 1 >= tokens.size() || tokens[at + 1].text != "(") return false;
    if (at == 0) return true;
    const Token& before = tokens[at - 1];
    // Other marks may stand before a call, such as the : of tessel::L( or the = of an assignment.
    if (before.kind == Token::Kind::mark) {
        const bool arrow = before.text == ">" && at >= 2 && tokens[at - 2].text == "-";
        return before.text != "." && !arrow;
    }
    // Any other name before L is taken for the type in a declaration.
    return before.kind == Token::Kind::number || before.text == "return" || before.text == "case" ||
           before.text == "else";
}

}  // namespace

// One Hangul syllable or single letter is enough: "CPU % 표시" counts, "Ctrl+Alt" does not.
bool isKorean(std::string_view text) {
    for (const char32_t c : tessel::text::codePoints(text))
        if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x3131 && c <= 0x318E)) return true;
    return false;
}

void readSource(std::string_view code, const std::filesystem::path& file, SourceTexts& into) {
    const std::vector<Token> tokens = Lexer(code).tokens();
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        // Recorded wherever it stands, so a key that reaches L through a variable still counts as
        // said.
        if (tokens[at].kind == Token::Kind::literal) into.literals.insert(tokens[at].text);
        if (!callsHelper(tokens, at)) continue;
        // The literals of the first argument outside nested brackets: the key, or each
        // branch of a choice such as `L(open ? "펼침" : "접힘")`.
        int depth = 0;
        // Starts behind the opening bracket. In L(names[index("색인")]) the inner [ and ( raise
        // depth to 2, so "색인" is no key, and the last ) meets depth 0 and ends the call. The outer
        // loop still visits these tokens, so nested literals and calls are recorded too.
        for (std::size_t inside = at + 2; inside < tokens.size(); ++inside) {
            const Token& token = tokens[inside];
            if (token.text == "(" || token.text == "[" || token.text == "{") {
                ++depth;
            } else if (token.text == ")" || token.text == "]" || token.text == "}") {
                if (depth-- == 0) break;
            } else if (token.kind == Token::Kind::mark && token.text == "," && depth == 0) {
                break;
            } else if (token.kind == Token::Kind::literal && depth == 0) {
                into.keys.emplace(token.text, file);
            }
        }
    }
}

// The walk has no set order, so which file is named for a key that several files say may differ. A
// folder that cannot be opened throws.
SourceTexts readSourceTexts(const std::filesystem::path& folder) {
    SourceTexts texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const auto extension = entry.path().extension();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".hpp")) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string code{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        readSource(code, std::filesystem::relative(entry.path(), folder), texts);
    }
    return texts;
}

}  // namespace texts
