// UI/Agent holds the agent's page: approval cards, their lines and copy, the agent's screenshot
// run.
#include "Kettlemoor/Agent/Cards/ActionCopy.hpp"

#include <QByteArray>
#include <QUrl>

#include <unicode/uchar.h>

#include <chrono>
#include <ctime>

#include "Kettlemoor/AIDraw/IcuText.hpp"
#include "TesselCore/Text/Localization.hpp"
#include "TesselCore/Text/Text.hpp"

namespace kettlemoor::ActionCopy {

std::string formatted(AgentDate date, const char* skeleton) {
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    return icutext::displayed(static_cast<UDate>(millis), skeleton).value_or(isoDate(date));
}

namespace {

bool sameDay(AgentDate a, AgentDate b) {
    const std::time_t ta = std::chrono::system_clock::to_time_t(a);
    const std::time_t tb = std::chrono::system_clock::to_time_t(b);
    std::tm da{}, db{};
    localtime_r(&ta, &da);
    localtime_r(&tb, &db);
    return da.tm_year == db.tm_year && da.tm_yday == db.tm_yday;
}

// ".", ASCII letters and digits, "-", "_", "~", and visible letters, marks and numbers beyond ASCII.
bool isCleanHostScalar(char32_t c) {
    if (c < 0x80)
        return c == '.' || c == '-' || c == '_' || c == '~' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
               (c >= 'A' && c <= 'Z');
    return !isHidden(c) &&
           (U_GET_GC_MASK(static_cast<UChar32>(c)) & (U_GC_L_MASK | U_GC_MC_MASK | U_GC_N_MASK)) != 0;
}

// The host as written after "scheme://" and any user part, before the port; empty when the
// address has no such authority.
std::string writtenHost(std::string_view address) {
    const std::size_t slashes = address.find("://");
    if (slashes == std::string_view::npos || slashes == 0) return {};
    const std::string_view rest = address.substr(slashes + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::size_t user = authority.rfind('@');
    std::string_view hostPort = authority.substr(user == std::string_view::npos ? 0 : user + 1);
    const std::size_t port = hostPort.rfind(':');
    if (!hostPort.starts_with('[') && port != std::string_view::npos) hostPort = hostPort.substr(0, port);
    return std::string(hostPort);
}

// The parser's ASCII form of a host that holds no escapes; empty when it is no host.
std::string parsedHost(const std::string& host) {
    const QUrl url(QStringLiteral("https://") + QString::fromStdString(host), QUrl::StrictMode);
    return url.isValid() ? url.host(QUrl::FullyEncoded).toStdString() : std::string();
}

}  // namespace

std::string host(std::string_view address) {
    const std::string encoded = writtenHost(address);
    if (encoded.empty()) return scanURL(address).text;
    if (encoded.find('%') == std::string::npos) {
        const QUrl url(QString::fromUtf8(address.data(), static_cast<qsizetype>(address.size())), QUrl::StrictMode);
        const std::string parsed = url.isValid() ? parsedHost(encoded) : std::string();
        return parsed.empty() ? scanURL(address).text : visible(parsed);
    }
    // Escapes in a host: shown decoded only when they spell a clean name.

    const std::string decoded = QByteArray::fromPercentEncoding(QByteArray::fromStdString(encoded)).toStdString();
    if (tessel::text::decodeUTF8(decoded) != decoded) return encoded;
    for (const char32_t c : tessel::text::codePoints(decoded))
        if (!isCleanHostScalar(c)) return encoded;
    const std::string ace = parsedHost(decoded);
    if (ace.empty() || ace.find('%') != std::string::npos) return encoded;
    return ace;
}

std::string when(AgentDate date) { return formatted(date, "MMMMdEEEahmm"); }

std::string range(AgentDate start, AgentDate end) {
    if (sameDay(start, end)) return when(start) + "~" + formatted(end, "ahmm");
    return when(start) + " ~ " + when(end);
}

std::string expiry(AgentDate expiresAt, AgentDate now) {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(expiresAt - now).count();
    const long long minutes = seconds > 0 ? seconds / 60 : 0;
    if (minutes < 60) return tessel::L("%lld분 안에 확인", minutes);
    return tessel::L("%lld시간 안에 확인", minutes / 60);
}

std::string badge(Provenance provenance) {
    switch (provenance) {
        case Provenance::ownerWords: return tessel::L("직접 쓴 주소");
        case Provenance::contact: return tessel::L("연락처");
        case Provenance::pointedMail: return tessel::L("가리킨 메일의 보낸 사람");
        case Provenance::ownerProfile: return tessel::L("기억한 정보");
        case Provenance::untrusted: break;
    }
    return tessel::L("확인 필요");
}

}  // namespace kettlemoor::ActionCopy
