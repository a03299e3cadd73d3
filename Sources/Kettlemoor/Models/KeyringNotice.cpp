/*
 * Supplies the localised sentences about the desktop keyring and picks between the general one and
 * a feature's own.
 */
#include "Kettlemoor/Models/KeyringNotice.hpp"

#include <utility>

#include "Platform/SecretStore.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::KeyringNotice {

std::string unavailable() {
    return tessel::L("데스크톱 키링을 쓸 수 없어서 저장하지 못해요. GNOME 키링 같은 키링(Secret Service)을 켜고 잠금을 푼 뒤 "
                     "다시 시작해 주세요.");
}

std::string notAnswering() {
    return tessel::L("데스크톱 키링이 대답하지 않아서 키링에 둔 비밀번호와 키를 지금은 쓸 수 없어요. 키링이 다시 대답하면 "
                     "이어서 써요.");
}

std::string refused(platform::SecretStore& keyring, std::string own) {
    // Availability is asked at the time of the call, so the answer reflects the keyring now, not
    // when the secret was refused.
    return keyring.available() ? std::move(own) : unavailable();
}

}  // namespace kettlemoor::KeyringNotice
