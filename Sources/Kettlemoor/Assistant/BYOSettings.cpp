/*
 * Gives each provider a lowercase identifier for matching and a capitalised name for display, with
 * both functions falling back to Claude for a value outside the enumerators.
 */
#include "Kettlemoor/Assistant/BYOSettings.hpp"

namespace kettlemoor {

std::string_view rawValue(BYOProvider provider) {
    switch (provider) {
    case BYOProvider::claude: return "claude";
    case BYOProvider::chatgpt: return "chatgpt";
    case BYOProvider::gemini: return "gemini";
    }
    return "claude";
}

std::string_view displayName(BYOProvider provider) {
    switch (provider) {
    case BYOProvider::claude: return "Claude";
    case BYOProvider::chatgpt: return "ChatGPT";
    case BYOProvider::gemini: return "Gemini";
    }
    return "Claude";
}

}  // namespace kettlemoor
