// Agent/Mail holds outgoing mail: message, SMTP, sending, sent copy, composer, contacts.
#include "Kettlemoor/Agent/Mail/Composer.hpp"

#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "Kettlemoor/Agent/Native/NativeActionError.hpp"
#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Services/Pictures/Pasteboard.hpp"
#include "Platform/ChildSpawn.hpp"
#include "Platform/PercentEncoding.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::Composer {

using tessel::L;

namespace {

// The comma between two addresses stays bare while one inside an address is encoded as %2C, so a
// single address can't turn into two recipients.
std::string addressList(const std::vector<std::string>& addresses) {
    std::string written;
    for (const auto& address : addresses) {
        if (!written.empty()) written += ",";
        written += platform::percentEncoded(address, "@");
    }
    return written;
}

}  // namespace

std::string mailtoURL(const std::vector<std::string>& to, const std::vector<std::string>& cc,
                      std::string_view subject, std::string_view body) {
    std::vector<std::string> items;
    // Tests the joined text, so an empty list leaves no bare "cc=" in the link.
    if (const auto copies = addressList(cc); !copies.empty()) items.push_back("cc=" + copies);
    if (!subject.empty()) items.push_back("subject=" + platform::percentEncoded(subject));
    if (!body.empty()) items.push_back("body=" + platform::percentEncoded(body));
    std::string url = "mailto:" + addressList(to);
    // The first field follows "?" and the later ones "&"; a separator inside a value is already
    // encoded by now. Without copies, the subject "Hi" and the body "A&B" end the link in
    // ?subject=Hi&body=A%26B.
    for (std::size_t i = 0; i < items.size(); ++i) url += (i == 0 ? "?" : "&") + items[i];
    return url;
}

void composeEmail(const std::vector<std::string>& to, const std::vector<std::string>& cc, std::string_view subject,
                  std::string_view body, AppOpener& opener) {
    // Success means only that the link was handed over; whether the owner sends the mail isn't
    // known here.
    if (!opener.openURL(mailtoURL(to, cc, subject, body)))
        throw NativeActionError::message(L("메일 쓰기 창을 열지 못했어요."));
}

bool startDetached(const std::vector<std::string>& argv) {
    platform::ChildSpawn::Plan plan;
    plan.argv = argv;
    // All three streams go to the null device, so the child neither reads the program's input nor
    // writes into its output.
    plan.input = platform::ChildSpawn::nullDevice;
    plan.output = platform::ChildSpawn::nullDevice;
    plan.errors = platform::ChildSpawn::nullDevice;
    const auto child = platform::ChildSpawn::start(plan);
    if (!child) return false;
    // A child that ends stays a zombie until it is waited for, so a thread of its own does that
    // and the caller returns at once. A signal can interrupt the wait (EINTR), which is then
    // repeated; any other result ends the thread.
    std::thread([pid = *child] {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::string composeMessage(const KdeConnect::Found& found, const std::vector<std::string>& to, std::string_view body,
                           const Start& start) {
    // Has to come first: the device id and the phone's name are read from found.phone further
    // down.
    if (!found.phone) throw NativeActionError::message(KdeConnect::why(found.reach).value_or(""));
    const auto program = KdeConnect::programPath(std::string(smsWindow));
    // Each value rides in its option's own argument, so a message starting with "-" stays the message.
    if (!program || !start({*program, "--device=" + found.phone->id, "--message=" + std::string(body)}))
        throw NativeActionError::message(L("KDE Connect 문자 창(kdeconnect-sms)을 열지 못했어요. 'kdeconnect' 패키지가 설치돼 있는지 확인해 주세요."));
    // The names serve only the line shown to the owner; they aren't passed to the window. With no
    // recipients the line leaves them out.
    std::string names;
    for (const auto& address : to) names += (names.empty() ? "" : ", ") + address;
    if (names.empty())
        return L("%@ 휴대폰의 KDE Connect 문자 창에 내용을 채워 두었어요. 받는 사람의 대화를 골라 확인하고 직접 보내 주세요.",
                 found.phone->name);
    return L("%@ 휴대폰의 KDE Connect 문자 창에 내용을 채워 두었어요. 받는 사람(%@)의 대화를 골라 확인하고 직접 보내 주세요.",
             found.phone->name, names);
}

std::string kakaoPrepare(std::string_view body, Pasteboard& pasteboard, AppOpener& opener) {
    // The copy comes before the attempt to open KakaoTalk, so the text is ready to paste whichever
    // line is returned.
    pasteboard.clearContents();
    pasteboard.setString(body);
    if (opener.openApplication(kakaoDesktopID))
        return L("메시지를 복사하고 카카오톡을 열었어요. 받는 사람을 골라 붙여넣고 보내 주세요.");
    return L("메시지를 복사했어요. 이 컴퓨터에 카카오톡이 없어서 열지는 못했어요. 카카오톡에 붙여넣고 보내 주세요.");
}

}  // namespace kettlemoor::Composer
