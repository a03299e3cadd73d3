#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {
class SecretStore;
}

// The user's own key for the Naver shopping search in the desktop keyring: the client id and the
// client secret under one service, as UTF-8 text. Never written anywhere else, shown or logged.
namespace kettlemoor {

// The user's key for the shopping search. It has no printed form: it goes only into the keyring
// and the request's two headers.
struct NaverShopCredentials {
    std::string clientID;
    std::string clientSecret;
};

}  // namespace kettlemoor

namespace kettlemoor::NaverShopKeychain {

inline constexpr std::string_view service = "com.marlo.kettlemoor.naver.shop";
inline constexpr std::string_view idAccount = "client-id";
inline constexpr std::string_view secretAccount = "client-secret";

// Whether the keyring holds the client secret; asks the keyring each time.
bool exists(platform::SecretStore& keyring);
// The stored id and secret; none unless both are there as non-empty UTF-8 text.
std::optional<NaverShopCredentials> load(platform::SecretStore& keyring);
// Writes the id, then the secret, each over the stored one; answers false when the keyring
// refuses either, and then the key stored before stays as it was, id and secret.
bool save(platform::SecretStore& keyring, std::string_view id, std::string_view secret);

}  // namespace kettlemoor::NaverShopKeychain
