#include "Kettlemoor/Mail/Phone/KdeConnect.hpp"

#include <unistd.h>

#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "Kettlemoor/Cleaner/Apps/Shell.hpp"
#include "Kettlemoor/Mail/SessionBus.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor::KdeConnect {

using tessel::L;

namespace {

constexpr const char* service = "org.kde.kdeconnect";
constexpr const char* daemonPath = "/modules/kdeconnect";
constexpr const char* daemonInterface = "org.kde.kdeconnect.daemon";
constexpr const char* deviceInterface = "org.kde.kdeconnect.device";
constexpr const char* textsPlugin = "kdeconnect_sms";
// The daemon may be started by the bus for the first call.
constexpr int callTimeout = 10'000;  // ms
constexpr double sendTimeout = 30;

GVariant* call(GDBusConnection* bus, const std::string& path, const char* interface, const char* method,
               GVariant* arguments, const char* replyType) {
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, service, path.c_str(), interface, method, arguments,
                                                  G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NONE, callTimeout,
                                                  nullptr, &error);
    if (error) g_error_free(error);
    return reply;
}

// The ids of the daemon's devices, or none when the daemon does not answer.
std::optional<std::vector<std::string>> devices(GDBusConnection* bus, bool reachable, bool paired) {
    GVariant* reply = call(bus, daemonPath, daemonInterface, "devices", g_variant_new("(bb)", reachable, paired), "(as)");
    if (!reply) return std::nullopt;
    std::vector<std::string> ids;
    GVariantIter* iter = nullptr;
    const gchar* id = nullptr;
    g_variant_get(reply, "(as)", &iter);
    while (g_variant_iter_next(iter, "&s", &id)) {
        const std::string path = std::string(daemonPath) + "/devices/" + id;
        // An id that makes no object path names no device this program can ask.
        if (g_variant_is_object_path(path.c_str())) ids.emplace_back(id);
    }
    g_variant_iter_free(iter);
    g_variant_unref(reply);
    return ids;
}

bool offersTexts(GDBusConnection* bus, const std::string& id) {
    GVariant* reply = call(bus, std::string(daemonPath) + "/devices/" + id, deviceInterface, "hasPlugin",
                           g_variant_new("(s)", textsPlugin), "(b)");
    if (!reply) return false;
    gboolean has = FALSE;
    g_variant_get(reply, "(b)", &has);
    g_variant_unref(reply);
    return has;
}

std::string name(GDBusConnection* bus, const std::string& id) {
    GVariant* reply = call(bus, std::string(daemonPath) + "/devices/" + id, "org.freedesktop.DBus.Properties", "Get",
                           g_variant_new("(ss)", deviceInterface, "name"), "(v)");
    if (!reply) return id;
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    std::string shown = g_variant_is_of_type(value, G_VARIANT_TYPE_STRING) ? g_variant_get_string(value, nullptr) : "";
    g_variant_unref(value);
    g_variant_unref(reply);
    return shown.empty() ? id : shown;
}

// Digits with an optional leading "+", and the spaces, dashes, dots and brackets people write.
bool phoneNumber(const std::string& number) {
    int digits = 0;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (!(c == '+' && i == 0) && c != ' ' && c != '-' && c != '.' && c != '(' && c != ')') {
            return false;
        }
    }
    return digits >= 3;
}

}  // namespace

Found find(GDBusConnection* bus) {
    const auto paired = devices(bus, false, true);
    if (!paired) return {Reach::missing, std::nullopt};
    if (paired->empty()) return {Reach::unpaired, std::nullopt};
    const auto reachable = devices(bus, true, true);
    if (!reachable || reachable->empty()) return {Reach::away, std::nullopt};
    for (const std::string& id : *reachable) {
        if (offersTexts(bus, id)) return {Reach::ready, Phone{id, name(bus, id)}};
    }
    return {Reach::noTexts, std::nullopt};
}

Found find() {
    GDBusConnection* bus = SessionBus::connect();
    if (!bus) return {Reach::missing, std::nullopt};
    Found found = find(bus);
    SessionBus::disconnect(bus);
    return found;
}

std::optional<std::string> programPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    if (!path) return std::nullopt;
    const std::string folders(path);
    for (std::size_t start = 0; start <= folders.size();) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path folder = folders.substr(start, end - start);
        start = end + 1;
        // Only absolute folders: never the current one.
        if (!folder.is_absolute()) continue;
        const std::filesystem::path file = folder / program;
        std::error_code error;
        if (std::filesystem::is_regular_file(file, error) && ::access(file.c_str(), X_OK) == 0) return file.string();
    }
    return std::nullopt;
}

std::optional<std::string> why(Reach reach) {
    switch (reach) {
    case Reach::missing:
        return L("KDE Connect가 없어서 휴대폰 문자를 쓸 수 없어요. 'kdeconnect'를 설치하고 휴대폰과 페어링해 주세요.");
    case Reach::unpaired: return L("KDE Connect와 페어링한 휴대폰이 없어요. 휴대폰의 KDE Connect 앱에서 이 컴퓨터와 페어링해 주세요.");
    case Reach::away: return L("페어링한 휴대폰이 지금 연결돼 있지 않아요. 휴대폰의 KDE Connect를 켜고 같은 네트워크에 연결해 주세요.");
    case Reach::noTexts: return L("휴대폰의 KDE Connect에서 문자(SMS) 기능이 꺼져 있어요. 휴대폰 앱의 플러그인 설정에서 켜 주세요.");
    case Reach::ready: break;
    }
    return std::nullopt;
}

std::string pairingTip() {
    return L("휴대폰 문자는 KDE Connect로 주고받아요. 휴대폰에 KDE Connect 앱을 설치하고 같은 네트워크에서 이 컴퓨터와 페어링한 뒤, 앱에서 문자(SMS) 권한을 허용해 주세요.");
}

std::optional<std::string> send(const Phone& phone, const std::string& number, const std::string& text,
                                const std::optional<std::string>& cli) {
    if (!phoneNumber(number)) return L("전화번호가 아니라서 문자로 보낼 수 없어요: %@", number);
    const auto program = cli ? cli : programPath("kdeconnect-cli");
    if (!program) return *why(Reach::missing);
    // Every value rides in its option's own argument, so none can be read as another option.
    const Shell::Result result = Shell::run(
        {*program, "--device=" + phone.id, "--destination=" + number, "--send-sms=" + text}, sendTimeout);
    if (result.status != 0) return L("%@ 휴대폰으로 문자를 보내지 못했어요.", phone.name);
    return std::nullopt;
}

}  // namespace kettlemoor::KdeConnect
