#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The user's own AI service.
enum class BYOProvider : std::uint8_t { claude, chatgpt, gemini };

std::string_view rawValue(BYOProvider provider);
// "Claude", "ChatGPT", "Gemini"
std::string_view displayName(BYOProvider provider);
// The model a provider answers with when the user has chosen none.
std::string_view defaultModel(BYOProvider provider);
// The provider's web page where the user makes an API key.
std::string_view keyURL(BYOProvider provider);

// The user's AI choice: which provider, reached how, with which model.
struct BYOSettings {
    enum class Method : std::uint8_t { cli, api };

    std::optional<BYOProvider> provider;
    Method method = Method::cli;
    std::string model;
    friend bool operator==(const BYOSettings&, const BYOSettings&) = default;
};

}  // namespace kettlemoor

template <>
struct tessel::EnumCases<kettlemoor::BYOProvider> {
    using T = kettlemoor::BYOProvider;
    static constexpr std::array values{T::claude, T::chatgpt, T::gemini};
};
