// UI/Nearby holds the nearby-friends window: adding friends and the friend list.
#include "Kettlemoor/UI/Nearby/AddFriendSection.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <set>

#include "Kettlemoor/App/SocialMenu/PairingCode.hpp"
#include "Kettlemoor/App/SocialMenu/SocialPairing.hpp"
#include "Kettlemoor/Social/Bus/SocialBus.hpp"
#include "Kettlemoor/UI/Nearby/NearbyNote.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "ViewKit/Binding.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"

namespace kettlemoor {
namespace {

using tessel::L;
using namespace viewkit;

// The name as a reader takes it: compatibility forms, case and default-ignorable characters
// folded away, runs of white space as one space, trimmed.
std::string readingKey(const std::string& name) {
    // getNFKCCasefoldInstance() can fail, so the status is checked before fold is used; on failure
    // the name goes on unfolded and only its spaces are tidied.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(name);
    if (U_SUCCESS(status)) {
        const icu::UnicodeString folded = fold->normalize(text, status);
        if (U_SUCCESS(status)) text = folded;
    }
    std::string utf8;
    text.toUTF8String(utf8);
    std::string key;
    bool space = false;
    // Going byte by byte works because no byte of a multi-byte UTF-8 character equals a space or a
    // tab. The folding has already turned the no-break and the ideographic space into plain ones.
    for (const char c : utf8) {
        if (c == ' ' || c == '\t') {
            // A space is only remembered here and written once another character follows, which
            // drops leading and trailing ones: "  Mac   Mini " becomes "mac mini".
            space = !key.empty();
            continue;
        }
        if (space) key.push_back(' ');
        space = false;
        key.push_back(c);
    }
    return key;
}

}  // namespace

AddFriendSection::AddFriendSection(SocialBus& bus, SocialPairing& pairing) : bus_(bus), pairing_(pairing) {}

// The code field writes through here, so typed_ holds only ASCII digits and its size can be
// compared with PairingCode::length.
void AddFriendSection::type(const std::string& text) { typed_ = PairingCode::entry(text); }

bool AddFriendSection::canConnect() const { return picked && typed_.size() == PairingCode::length; }

// Checks only that a machine is picked; the code's length is checked by canConnect(), which
// governs the button. The code is cleared in either case, while picked stays, so another try needs
// only a new code.
void AddFriendSection::connect() {
    if (picked) pairing_.join(*picked, typed_);
    typed_.clear();
}

// A set drops repeats, so it ends up smaller than the list as soon as two keys match. "Mac", "mac
// " and "Duri" give the names mac and duri, 2 < 3, hence true; an empty list gives false. The
// result only shows a warning and does not block connect().
bool AddFriendSection::lookAlike(const std::vector<NearbyMac>& nearby) {
    std::set<std::string> names;
    std::set<std::string> ids;
    for (const NearbyMac& mac : nearby) {
        names.insert(readingKey(mac.nickname));
        ids.insert(mac.id);
    }
    return names.size() < nearby.size() || ids.size() < nearby.size();
}

View AddFriendSection::body() {
    return VStack(6, Alignment::leading,
                  {
                      Text(L("친구 추가")).font(Font::system(12, FontWeight::semibold)),
                      ownCode(),
                      Text(L("코드 넣기")).font(Font::system(11, FontWeight::semibold)).padding(Edges::top, 4),
                      codeEntry(),
                  });
}

// The bus's code decides the view: without one there is a button that asks the node to show it,
// with one there is the code and a button that ends the pairing. Each click looks the node up anew
// and does nothing when there is none.
View AddFriendSection::ownCode() const {
    const auto& code = bus_.code.get();
    if (!code) {
        return Button(L("내 코드 보여주기"), [this] {
                   if (const auto node = bus_.node()) node->showCode();
               }).controlSize(ControlSize::small);
    }
    return VStack(6, Alignment::leading,
                  {
                      HStack(10, Alignment::center,
                             {
                                 Text(PairingCode::shown(*code))
                                     .font(Font::system(22, FontWeight::bold, FontDesign::monospaced)),
                                 Button(L("그만"), [this] {
                                     if (const auto node = bus_.node()) node->endPairing();
                                 }).controlSize(ControlSize::small),
                             }),
                      nearbyNote(L("2분 동안 보여요. 친구 컴퓨터에서 '코드 넣기'로 이 컴퓨터를 골라 이 숫자를 넣어 주세요. 세 번 틀리면 새 "
                                   "코드로 바뀌고, 여섯 번이면 멈춰요. 두 컴퓨터에 뜨는 확인 숫자가 같은지 꼭 봐 주세요.")),
                  });
}

View AddFriendSection::codeEntry() {
    const auto& nearby = bus_.nearby.get();
    if (nearby.empty()) {
        return nearbyNote(L("코드를 보여주고 있는 컴퓨터가 근처에 없어요. 친구 컴퓨터에서 '내 코드 보여주기'를 눌러 주세요."));
    }
    // The empty first choice lets the user take a pick back, which makes canConnect() false again.
    // The options hold copies of the machines, so they do not depend on the bus's list staying as
    // it is.
    std::vector<std::pair<std::string, std::optional<NearbyMac>>> options{{L("고르기"), std::nullopt}};
    for (const NearbyMac& mac : nearby) options.emplace_back(mac.nickname, mac);
    return VStack(6, Alignment::leading,
                  {
                      HStack(nearbyRowSpacing, Alignment::center,
                             {
                                 Text(L("친구 컴퓨터")),
                                 Picker<std::optional<NearbyMac>>(L("친구 컴퓨터"), Binding<std::optional<NearbyMac>>::to(picked),
                                                                  std::move(options))
                                     .controlSize(ControlSize::small)
                                     .fixedSize(),
                             }),
                      when(lookAlike(nearby), [] {
                          return nearbyNote(L("⚠️ 같은 이름의 컴퓨터가 둘 이상 보여요. 다른 컴퓨터가 흉내 낼 수 있으니 친구 컴퓨터와 확인 "
                                              "숫자를 꼭 비교해 주세요."));
                      }),
                      HStack(nearbyRowSpacing, Alignment::center,
                             {
                                 TextField(L("6자리 코드"),
                                           Binding<std::string>{[this] { return typed_; },
                                                                [this](std::string text) { type(text); }})
                                     .frame(FrameLimits().maxWidth(110)),
                                 Button(L("연결"), [this] { connect(); })
                                     .controlSize(ControlSize::small)
                                     .disabled(!canConnect()),
                             }),
                  });
}

}  // namespace kettlemoor
