#include "Kettlemoor/Models/KeyringNotice.hpp"

#include <utility>

#include "Platform/SecretStore.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::KeyringNotice {

std::string unavailable() {
    return tessel::L("데스크톱 키링을 쓸 수 없어서 저장하지 못해요. GNOME 키링 같은 키링(Secret Service)을 켜고 잠금을 푼 뒤 "
                     "다시 시작해 주세요.");
}

std::string refused(platform::SecretStore& keyring, std::string own) {
    return keyring.available() ? std::move(own) : unavailable();
}

}  // namespace kettlemoor::KeyringNotice
