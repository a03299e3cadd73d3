#pragma once

#include <array>
#include <string>
#include <string_view>

#include "TesselCore/RawEnum.hpp"

namespace kettlemoor {

// The mail services an account can be added with, stored by their raw texts.
enum class MailPreset { gmail, naver, daum, icloud, custom };

std::string_view rawValue(MailPreset preset);
// The service's name as the accounts page shows it ("Gmail", "네이버 메일", ..., "직접 입력").
std::string title(MailPreset preset);
// How to get an app password and switch IMAP on; shown under the form and after a refused login.
std::string help(MailPreset preset);
// The service's IMAP-over-TLS server; empty for custom.
std::string_view imapServer(MailPreset preset);

}  // namespace kettlemoor

// In the order the accounts page offers them.
template <>
struct tessel::EnumCases<kettlemoor::MailPreset> {
    using T = kettlemoor::MailPreset;
    static constexpr std::array values{T::gmail, T::naver, T::daum, T::icloud, T::custom};
};
