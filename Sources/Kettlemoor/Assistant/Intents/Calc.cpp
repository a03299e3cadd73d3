/*
 * Finds one calculation in free-form text and works it out in doubles. solve passes the text
 * through a chain of rewrites, from operator words to symbols and from Korean units to plain
 * digits, then tries a percentage before a general expression. Each step reads the output of the
 * one before, so their order matters. result cuts the value off the string solve builds, and
 * format writes numbers both for display and, with the commas taken out, for the unit step.
 */
#include "Kettlemoor/Assistant/Intents/Calc.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "Kettlemoor/Assistant/Prompt/TextMatch.hpp"

namespace kettlemoor::Calc {

namespace tm = textmatch;

namespace {

const std::vector<std::pair<std::string_view, std::string_view>> operatorWords{
    {"곱하기", " * "}, {"나누기", " / "}, {"더하기", " + "}, {"빼기", " - "},        {"플러스", " + "},
    {"마이너스", " - "}, {"×", " * "},     {"÷", " / "},     {"multiplied by", " * "}, {"divided by", " / "},
    {"times", " * "},   {"plus", " + "},   {"minus", " - "},
};

// Needed when the only operators are minus or slash. They are looked up in the text as it was
// before the operator words were replaced, so "빼기" can still be found.
const tm::Words cues{"얼마", "계산", "=", "몇이", "빼기", "나누기", "마이너스", "what is", "calculate"};

struct Unit {
    std::string_view word;
    double value;
};
constexpr Unit units[]{{"억", 1e8}, {"만", 1e4}, {"천", 1e3}};

// Reads the whole text as one finite number, or gives none. from_chars takes no leading plus, so
// one is dropped, though "+-5" stays invalid. Trailing characters, overflow and words such as
// "inf" are refused.
std::optional<double> number(std::string_view text) {
    const std::string s = tm::trimmedBlanks(text);
    if (s.empty()) return std::nullopt;
    // The point is the decimal point whatever the user's locale.
    std::string_view digits = s;
    if (digits.starts_with('+') && !digits.substr(1).starts_with('-')) digits.remove_prefix(1);
    double value = 0;
    const char* end = digits.data() + digits.size();
    const auto [rest, error] = std::from_chars(digits.data(), end, value);
    if (error != std::errc() || rest != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

// Every comma between a digit and three more digits goes, in one pass, so "1,234,567" loses
// both and a long hostile text costs linear time.
std::string withoutSeparators(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool separator = s[i] == ',' && !out.empty() && digit(out.back()) && i + 3 < s.size() &&
                               digit(s[i + 1]) && digit(s[i + 2]) && digit(s[i + 3]);
        if (!separator) out += s[i];
    }
    return out;
}

std::string ungrouped(double value) { return tm::replacingAll(format(value), ",", ""); }

// Multiplies the units of one run: "천만" is 1e3 * 1e4 = 1e7. The text must consist of unit words
// alone, as the group pattern ensures, because the position moves on only when a word matches.
double unitValue(std::string_view units) {
    double value = 1;
    for (std::size_t at = 0; at < units.size();) {
        for (const auto& unit : Calc::units) {
            if (units.substr(at).starts_with(unit.word)) {
                value *= unit.value;
                at += unit.word.size();
                break;
            }
        }
    }
    return value;
}

// A Korean amount is written as groups from the largest unit down ("1억 2천만", "3만 5천"); the
// groups of one amount are added into one number before anything else reads the text, so the
// amount is never taken apart into separate numbers.
std::string expandUnits(std::string s) {
    static const tm::Pattern group(R"((\d+(?:\.\d+)?)[ \t]*((?:억|만|천)+))");
    static const tm::Pattern blanks(R"(^[ \t]*$)");
    std::string out;
    std::size_t copied = 0;
    double amount = 0;
    double smallest = 0;  // the smallest unit of the amount so far; 0: no amount open
    std::size_t amountEnd = 0;
    // Writes the open amount as digits and moves the copy position past its source text. With no
    // amount open it does nothing, so text without units comes back unchanged.
    const auto close = [&] {
        if (smallest == 0) return;
        out += ungrouped(amount);
        copied = amountEnd;
        smallest = 0;
        amount = 0;
    };
    for (const auto& match : group.all(s)) {
        const auto value = number(*match.groups[1]);
        if (!value) continue;
        const double unit = unitValue(*match.groups[2]);
        const std::string_view gap = std::string_view(s).substr(amountEnd, match.begin - amountEnd);
        // A group joins the open amount when its unit is smaller and only blanks lie between: "3만
        // 5천" gives 35000, while "3만 5만" gives 30000 and 50000.
        if (smallest != 0 && !(unit < smallest && blanks.found(gap))) close();
        if (smallest == 0) out += s.substr(copied, match.begin - copied);
        amount += *value * unit;
        // "2천만" ends with 만: the next group of the amount must be below 만.
        double least = unit;
        for (const auto& u : Calc::units) {
            if (tm::endsWith(*match.groups[2], u.word)) least = u.value;
        }
        smallest = least;
        amountEnd = match.end;
    }
    close();
    out += s.substr(copied);
    return out;
}

// "20000원의 15%" has the base first and gives "20,000의 15% = 3,000". In "15% of 200" the percent
// comes first, so the two captures swap roles and the value is 30.
std::optional<std::string> percentage(const std::string& s) {
    static const tm::Pattern baseFirst(R"((\d+(?:\.\d+)?)\s*원?\s*의\s*(\d+(?:\.\d+)?)\s*%)");
    static const tm::Pattern percentFirst(R"((\d+(?:\.\d+)?)\s*%\s*of\s*(\d+(?:\.\d+)?))");
    const std::pair<const tm::Pattern*, bool> patterns[]{{&baseFirst, true}, {&percentFirst, false}};
    for (const auto& [pattern, basedFirst] : patterns) {
        const auto match = pattern->first(s);
        if (!match) continue;
        const auto a = number(*match->groups[1]);
        const auto b = number(*match->groups[2]);
        if (!a || !b) continue;
        const double base = basedFirst ? *a : *b;
        const double percent = basedFirst ? *b : *a;
        const double value = base * percent / 100;
        if (!std::isfinite(value)) return std::nullopt;
        return format(base) + "의 " + format(percent) + "% = " + format(value);
    }
    return std::nullopt;
}

std::string_view shown(char op) {
    switch (op) {
    case '*': return "×";
    case '/': return "÷";
    case '+': return "+";
    default: return "-";
    }
}

}  // namespace

// Rounds to four decimals first, so 0.1 + 0.2 comes out as "0.3". Infinity and NaN have no decimal
// point to split at and return early.
std::string format(double value) {
    if (!std::isfinite(value)) return fmt::format("{}", value);
    std::string digits = fmt::format("{:.4f}", value);
    bool negative = digits.front() == '-';
    if (negative) digits.erase(0, 1);
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string fraction = digits.substr(point + 1);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    // A tiny negative such as -0.00001 rounds to "-0.0000"; the sign goes so that it shows as "0".
    if (whole == "0" && fraction.empty()) negative = false;
    std::string grouped;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    return (negative ? "-" : "") + grouped + (fraction.empty() ? "" : "." + fraction);
}

std::optional<std::string> solve(std::string_view text) {
    static const tm::Pattern letterX(R"((\d)\s*x\s*(\d))");
    static const tm::Pattern expression(R"(\d+(?:\.\d+)?(?:\s*[-+*/]\s*\d+(?:\.\d+)?)+)");

    const std::string lowered = tm::lower(text);
    std::string s = lowered;
    for (const auto& [word, op] : operatorWords) s = tm::replacingAll(std::move(s), word, op);
    s = letterX.replacingAll(s, "$1 * $2");
    s = withoutSeparators(s);
    // The separators must be gone by now, or "1,500만" would be read from the 500 on.
    s = expandUnits(std::move(s));
    if (auto worked = percentage(s)) return worked;

    const auto found = expression.first(s);
    if (!found) return std::nullopt;
    const std::string& expr = *found->groups[0];
    std::string ops;
    std::vector<std::string> operands{""};
    for (const char c : expr) {
        if (c == '+' || c == '-' || c == '*' || c == '/') {
            ops += c;
            operands.emplace_back();
        } else {
            operands.back() += c;
        }
    }
    // A range such as "10-12" would otherwise come back as a subtraction. A plus or a star is
    // enough by itself.
    if (ops.find_first_of("+*") == std::string::npos && !tm::containsAny(lowered, cues)) return std::nullopt;
    std::vector<double> values;
    for (auto& operand : operands) {
        operand = tm::trimmedBlanks(operand);
        const auto value = number(operand);
        if (!value) return std::nullopt;
        values.push_back(*value);
    }
    // Multiplication and division change the last term, while plus and minus open a new one, which
    // gives the usual precedence. For 2 + 3 * 4 - 6 / 2 the terms end as 2, 12 and -3, which add
    // up to 11.
    std::vector<double> terms{values[0]};
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const double next = values[i + 1];
        switch (ops[i]) {
        case '*': terms.back() *= next; break;
        case '/':
            if (next == 0) return std::nullopt;
            terms.back() /= next;
            break;
        case '+': terms.push_back(next); break;
        default: terms.push_back(-next); break;
        }
    }
    double value = 0;
    for (const double term : terms) value += term;
    if (!std::isfinite(value)) return std::nullopt;

    // The operands appear as they stand in the rewritten text and only the value is grouped:
    // "1,000 + 2,000" gives "1000 + 2000 = 3,000".
    std::string worked = operands[0];
    for (std::size_t i = 0; i < ops.size(); ++i) {
        worked += " ";
        worked += shown(ops[i]);
        worked += " " + operands[i + 1];
    }
    return worked + " = " + format(value);
}

std::optional<std::string> result(std::string_view text) {
    const auto worked = solve(text);
    if (!worked) return std::nullopt;
    // Both forms solve returns end in " = " and the value, so the last such mark is the place to
    // cut.
    return worked->substr(worked->rfind(" = ") + 3);
}

}  // namespace kettlemoor::Calc
