#pragma once

#include <string_view>

namespace platform {
class SecretStore;
}

// The user's own key for the Naver shopping search in the desktop keyring: the client id and the
// client secret under one service, as UTF-8 text. Never written anywhere else, shown or logged.
namespace kettlemoor::NaverShopKeychain {

inline constexpr std::string_view service = "com.marlo.kettlemoor.naver.shop";
inline constexpr std::string_view idAccount = "client-id";
inline constexpr std::string_view secretAccount = "client-secret";

// Whether the keyring holds the client secret; asks the keyring each time.
bool exists(platform::SecretStore& keyring);
// Replaces the id, then the secret; stops at the first the keyring refuses and answers false. A
// refused secret leaves none stored, a refused id leaves the old secret in place.
bool save(platform::SecretStore& keyring, std::string_view id, std::string_view secret);

}  // namespace kettlemoor::NaverShopKeychain
