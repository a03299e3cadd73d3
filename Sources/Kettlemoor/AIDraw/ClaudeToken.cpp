/*
 * Fetches the personal token from the desktop keyring over D-Bus. load asks the installed Keyring
 * function, desktopSecret unless setKeyring replaced it, and accepts only a non-empty UTF-8
 * secret. desktopSecret searches for the item, opens a session, reads the secret through it and
 * closes the session, with each step depending on the reply before it. Every failure on the way
 * ends as none.
 */
#include "Kettlemoor/AIDraw/ClaudeToken.hpp"

#include <mutex>
#include <utility>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::ClaudeToken {
namespace {

const QString secretsName = QStringLiteral("org.freedesktop.secrets");
const QString servicePath = QStringLiteral("/org/freedesktop/secrets");
const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
// A keyring that does not answer within this many milliseconds counts as none.
constexpr int callTimeout = 5000;

// Blocks the calling thread. An error, a timeout and a reply without values all give none, so
// callers may read argument 0 unchecked.
std::optional<QDBusMessage> call(QDBusConnection& bus, const QString& path, const QString& interface,
                                 const QString& method, const QList<QVariant>& arguments) {
    auto message = QDBusMessage::createMethodCall(secretsName, path, interface, method);
    message.setArguments(arguments);
    auto reply = bus.call(message, QDBus::Block, callTimeout);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    return reply;
}

QString qText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

std::mutex keyringMutex;

// Returns a reference to the shared function, so the caller must hold keyringMutex for as long as
// it uses it.
Keyring& installedKeyring() {
    static Keyring keyring = desktopSecret;
    return keyring;
}

}  // namespace

std::optional<std::string> desktopSecret(std::string_view service, std::string_view account) {
    static std::once_flag registered;
    // Qt can send the attribute map over D-Bus only once its type is registered, and one
    // registration serves the whole process.
    std::call_once(registered, [] { qDBusRegisterMetaType<QMap<QString, QString>>(); });

    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    const QMap<QString, QString> attributes{{QStringLiteral("server"), qText(service)},
                                            {QStringLiteral("user"), qText(account)}};
    const auto found = call(bus, servicePath, serviceInterface, QStringLiteral("SearchItems"),
                            {QVariant::fromValue(attributes)});
    if (!found) return std::nullopt;
    // Locked items are left alone: reading them would have the keyring ask the user.
    const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(found->arguments().at(0));
    if (unlocked.isEmpty()) return std::nullopt;

    const auto opened = call(bus, servicePath, serviceInterface, QStringLiteral("OpenSession"),
                             {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    // The reply holds the algorithm's output first and the session's path second, so fewer than
    // two values cannot be used.
    if (!opened || opened->arguments().size() < 2) return std::nullopt;
    const auto session = qdbus_cast<QDBusObjectPath>(opened->arguments().at(1));

    // Stays unset if GetSecret fails. There is no early return from here on, so the session is
    // closed in either case.
    std::optional<std::string> secret;
    if (const auto item = call(bus, unlocked.first().path(), QStringLiteral("org.freedesktop.Secret.Item"),
                               QStringLiteral("GetSecret"), {QVariant::fromValue(session)})) {
        const auto structure = item->arguments().at(0).value<QDBusArgument>();
        QDBusObjectPath from;
        QByteArray parameters;
        QByteArray value;
        QString contentType;
        structure.beginStructure();
        // The fields must be read in the order the service sends them. from, parameters and
        // contentType are read only to get past them.
        structure >> from >> parameters >> value >> contentType;
        structure.endStructure();
        secret = value.toStdString();
    }
    // The result is ignored: Close answers without values, so call gives none even when it worked.
    call(bus, session.path(), QStringLiteral("org.freedesktop.Secret.Session"), QStringLiteral("Close"), {});
    return secret;
}

std::optional<std::string> load(std::string_view service) {
    Keyring keyring;
    {
        const std::lock_guard lock(keyringMutex);
        // The function is copied under the lock and called after it is released, so a slow keyring
        // does not hold up setKeyring, and a replacement meanwhile cannot destroy the function
        // being run.
        keyring = installedKeyring();
    }
    auto secret = keyring ? keyring(service, account) : std::nullopt;
    // Bytes that decoding would change are not valid UTF-8, so comparing with the decoded text
    // finds them.
    if (!secret || secret->empty() || tessel::text::decodeUTF8(*secret) != *secret) return std::nullopt;
    return secret;
}

// Passing an empty function makes load give none. Handing the returned one back restores the
// earlier keyring.
Keyring setKeyring(Keyring keyring) {
    const std::lock_guard lock(keyringMutex);
    return std::exchange(installedKeyring(), std::move(keyring));
}

}  // namespace kettlemoor::ClaudeToken
