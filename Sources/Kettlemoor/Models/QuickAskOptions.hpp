/*
 * Declares the three choices for the quick-ask bubble, their raw and display texts, and the lists
 * of their cases. The overloads share the names rawValue and label, so generic code can call them
 * for whichever option type it holds.
 */
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// How the quick-ask bubble looks and moves.
enum class QuickAskTheme { peach, mint, lavender, sky, lemon };
enum class QuickAskTextSize { small, regular, large };
enum class QuickAskMotion { bouncy, gentle, still };

// Raw values are plain lower-case English and do not pass through localisation; label does.
std::string_view rawValue(QuickAskTheme theme);
std::string_view rawValue(QuickAskTextSize size);
std::string_view rawValue(QuickAskMotion motion);
std::string label(QuickAskTheme theme);
std::string label(QuickAskTextSize size);
std::string label(QuickAskMotion motion);

}  // namespace kettlemoor

// Specialised outside kettlemoor because the template belongs to tessel.
template <>
struct tessel::EnumCases<kettlemoor::QuickAskTheme> {
    // An enumerator left out here still compiles but is missing from values, so extend it together
    // with the enum.
    static constexpr std::array values{kettlemoor::QuickAskTheme::peach, kettlemoor::QuickAskTheme::mint,
                                       kettlemoor::QuickAskTheme::lavender, kettlemoor::QuickAskTheme::sky,
                                       kettlemoor::QuickAskTheme::lemon};
};
template <>
struct tessel::EnumCases<kettlemoor::QuickAskTextSize> {
    static constexpr std::array values{kettlemoor::QuickAskTextSize::small, kettlemoor::QuickAskTextSize::regular,
                                       kettlemoor::QuickAskTextSize::large};
};
template <>
struct tessel::EnumCases<kettlemoor::QuickAskMotion> {
    static constexpr std::array values{kettlemoor::QuickAskMotion::bouncy, kettlemoor::QuickAskMotion::gentle,
                                       kettlemoor::QuickAskMotion::still};
};
