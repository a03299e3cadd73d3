/*
 * Maps each office status to its raw text, emoji and label through one table, and turns pretendOff
 * into off for friends.
 */
#include "Kettlemoor/Social/Bus/SocialFriend.hpp"

#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

struct StatusText {
    std::string_view raw;
    std::string_view emoji;
    std::string_view label;
};

// The rows must stand in the order of OfficeStatus, since texts() uses the case's number as the
// index: meal has the value 2 and reads the third row.
constexpr StatusText kTexts[] = {
    {"working", "💻", "근무 중"},   {"away", "🚶", "자리 비움"}, {"meal", "🍚", "식사"},
    {"restroom", "🚻", "화장실"},   {"meeting", "📞", "회의"},   {"focus", "🎧", "집중"},
    {"off", "🌙", "퇴근"},          {"pretendOff", "🫥", "퇴근한 척"},
};

const StatusText& texts(OfficeStatus status) { return kTexts[static_cast<std::size_t>(status)]; }

}  // namespace

std::string_view rawValue(OfficeStatus status) { return texts(status).raw; }
std::string_view emoji(OfficeStatus status) { return texts(status).emoji; }
std::string label(OfficeStatus status) { return tessel::L(texts(status).label); }

OfficeStatus shownToFriends(OfficeStatus status) {
    return status == OfficeStatus::pretendOff ? OfficeStatus::off : status;
}

}  // namespace kettlemoor
