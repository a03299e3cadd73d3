#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Platform/SecretStore.hpp"

using platform::SecretStore;

// The keyring itself is tested by Tests/Integration/KeyringTests.cpp.
TEST(SecretStore, WithoutAKeyringNothingIsStoredOrRead) {
    const char* before = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bramblewick-no-bus", 1);

    auto& secrets = SecretStore::desktop();
    EXPECT_FALSE(secrets.available());
    EXPECT_FALSE(secrets.store("org.bramblewick.test", "someone", "label", {1, 2, 3}));
    EXPECT_FALSE(secrets.load("org.bramblewick.test", "someone"));
    secrets.remove("org.bramblewick.test", "someone");  // must simply do nothing

    if (saved) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", saved->c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}
