/*
 * Reads the social test's options from the command line and fetches the room code from standard
 * input or a private file. Both sources end in the same trimming and emptiness check, so a caller
 * gets either a code or a reason for refusal. The relay address is judged separately, by its form
 * alone.
 */
#include "Kettlemoor/App/SocialQA/SocialQAOptions.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <istream>

#include <QUrl>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {
namespace {

// The file is read once up to this many bytes; anything beyond is ignored.
constexpr std::size_t kLongestCodeFile = 4096;

// Closes the file on every early return of meetCode. It must not be copied, or the descriptor
// would be closed twice.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

SocialQAOptions::MeetCode refused(std::string why) { return {std::nullopt, std::move(why)}; }

SocialQAOptions::MeetCode fromText(std::string_view text) {
    std::string code = tessel::text::trimmed(text);
    if (code.empty()) return refused("no room code");
    return {std::move(code), {}};
}

}  // namespace

SocialQAOptions SocialQAOptions::read(const Arguments& arguments) {
    return {.host = arguments.valueAfter("--qa-host"),
            .join = arguments.valueAfter("--qa-join"),
            .pairOnly = arguments.has("--qa-pair-only"),
            .relay = arguments.valueAfter("--qa-relay"),
            .meet = arguments.valueAfter("--qa-meet"),
            .first = arguments.has("--qa-first")};
}

SocialQAOptions::MeetCode SocialQAOptions::meetCode(const std::string& source, std::istream& input) {
    if (source == "-") {
        std::string line;
        std::getline(input, line);
        return fromText(line);
    }
    // O_NOFOLLOW refuses a symbolic link as the last path part, and O_NONBLOCK keeps a named pipe
    // from blocking the open.
    const Descriptor file{::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return refused("cannot open " + source);
    struct stat info {};
    // The checks use the open descriptor, not the path, so they concern the very file that is
    // read.
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return refused(source + " is no plain file");
    // Mode 0600 passes; 0640 is refused for its group bit.
    if (info.st_uid != ::getuid() || (info.st_mode & 077) != 0) return refused(source + " is not private (chmod 600)");
    std::string text(kLongestCodeFile, '\0');
    const auto got = ::read(file.fd, text.data(), text.size());
    if (got < 0) return refused("cannot read " + source);
    text.resize(static_cast<std::size_t>(got));
    return fromText(text);
}

bool SocialQAOptions::relayAccepted(std::string_view url) {
    const QUrl parsed(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), QUrl::StrictMode);
    return parsed.isValid() && parsed.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !parsed.host().isEmpty();
}

}  // namespace kettlemoor
