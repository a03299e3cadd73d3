#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Kettlemoor/Mail/Phone/KdeConnect.hpp"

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
// KDE Connect's SMS window, from the kdeconnect package.
inline constexpr std::string_view smsWindow = "kdeconnect-sms";
// Starts a program by its absolute path with the argument list, without a shell and without
// waiting for it; whether it started.
using Start = std::function<bool(const std::vector<std::string>& argv)>;
// The desktop's way: the child is reaped in the background.
bool startDetached(const std::vector<std::string>& argv);

// Opens the SMS window for the phone KDE Connect found, with the body typed in, and returns the
// line to show. The window of this KDE Connect takes a device and a message but no number, so
// the owner picks the conversation of the recipients named in the line and sends it there.
// Throws NativeActionError with what is missing: KDE Connect, a paired phone that takes texts,
// or the window itself.
std::string composeMessage(const KdeConnect::Found& found, const std::vector<std::string>& to, std::string_view body,
                           const Start& start = startDetached);
// Copies the text to the clipboard and opens KakaoTalk when it is installed; the line to show.
// Never fails and addresses nobody: the owner picks the recipient in KakaoTalk.
std::string kakaoPrepare(std::string_view body, Pasteboard& pasteboard, AppOpener& opener);

}  // namespace Composer

}  // namespace kettlemoor
