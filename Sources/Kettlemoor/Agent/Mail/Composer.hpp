#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

class AppOpener;
class Pasteboard;

// Opens the owner's own compose windows instead of sending anything.
namespace Composer {

// The KakaoTalk program's desktop entry, when one is installed.
inline constexpr std::string_view kakaoDesktopID = "kakaotalk.desktop";

// "mailto:" + the to-list, then cc=, subject= and body= for the values that are not empty.
// Everything but the unreserved characters is percent-encoded (the at sign too, except in
// addresses), so no field can add a header or another field; the text is thus always a link.
std::string mailtoURL(const std::vector<std::string>& to, const std::vector<std::string>& cc,
                                     std::string_view subject, std::string_view body);
// Hands the mailto link to the owner's mail program; throws NativeActionError.
void composeEmail(const std::vector<std::string>& to, const std::vector<std::string>& cc, std::string_view subject,
                  std::string_view body, AppOpener& opener);
// There is no message app here to compose in: always throws NativeActionError.
void composeMessage(const std::vector<std::string>& to, std::string_view body);
// Copies the text to the clipboard and opens KakaoTalk when it is installed; the line to show.
// Never fails and addresses nobody: the owner picks the recipient in KakaoTalk.
std::string kakaoPrepare(std::string_view body, Pasteboard& pasteboard, AppOpener& opener);

}  // namespace Composer

}  // namespace kettlemoor
