#include "Kettlemoor/App/SocialMenu/PairingCode.hpp"

#include <unicode/uchar.h>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::PairingCode {

std::string digits(std::string_view typed) {
    std::string out;
    for (const char32_t c : tessel::text::codePoints(typed)) {
        if (u_charType(static_cast<UChar32>(c)) != U_DECIMAL_DIGIT_NUMBER) continue;
        const int value = u_charDigitValue(static_cast<UChar32>(c));
        if (value >= 0 && value <= 9) out.push_back(static_cast<char>('0' + value));
    }
    return out;
}

std::string entry(std::string_view typed) { return digits(typed).substr(0, length); }

std::optional<std::string> code(std::string_view typed) {
    std::string all = digits(typed);
    if (all.size() != length) return std::nullopt;
    return all;
}

std::string shown(std::string_view code) {
    if (code.size() != length) return std::string(code);
    return std::string(code.substr(0, 3)) + " " + std::string(code.substr(3));
}

}  // namespace kettlemoor::PairingCode
