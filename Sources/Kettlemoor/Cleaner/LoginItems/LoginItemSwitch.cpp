// Turning login items off and on: LoginItems::disable and LoginItems::enable.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "Kettlemoor/Cleaner/LoginItems/LoginItems.hpp"
#include "Kettlemoor/Cleaner/Clean/SafePath.hpp"
#include "Kettlemoor/Services/Text/LanguageProbe.hpp"
#include "Kettlemoor/Services/Text/Particle.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {
namespace {

using tessel::L;

constexpr std::string_view systemctl = "/usr/bin/systemctl";

bool isAutostart(const std::string& label) { return label.ends_with(".desktop"); }

// The folder an item lives in while it is on; nothing for a name that is no item's.
std::optional<std::string> homeFolder(const std::string& label, const CleanerPlaces& places) {
    // The label is joined to folder paths later, so a slash would lead to another folder; the
    // leading dot rules out hidden names and a bare ".service".
    if (label.empty() || label.find('/') != std::string::npos || label.starts_with('.')) return std::nullopt;
    if (isAutostart(label)) return LoginItems::autostartFolder(places);
    for (const std::string_view kind : {".service", ".timer", ".path"}) {
        if (label.size() > kind.size() && label.ends_with(kind)) return LoginItems::unitFolder(places);
    }
    return std::nullopt;
}

// Creates each missing part from the top: "/a/b" makes "/a", then "/a/b". The mode applies only to
// folders created here, existing ones keep theirs.
bool makeFolders(const std::string& folder, mode_t mode) {
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), mode) != 0 && errno != EEXIST) return false;
    }
    // EEXIST is also what mkdir reports for a file or a link of that name, so the end result is
    // checked.
    return SafePath::isDirectory(folder);
}

// Moves a file without ever replacing one of the same name.
bool moveWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;  // a file system without the flag: link, then unlink
    // link fails when the target exists, which keeps the promise not to replace. If the old name
    // then cannot be removed, the new one is taken away again, so the item does not end up in both
    // folders.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) == 0) return true;
    ::unlink(to.c_str());
    return false;
}

// With --now the verb also stops or starts the unit at once; "--" keeps a unit name from being
// read as an option.
std::vector<std::string> systemctlCommand(std::string_view verb, const std::string& unit) {
    return {std::string(systemctl), "--user", std::string(verb), "--now", "--", unit};
}

}  // namespace

// All checks come before the first change. A unit is then disabled before its file moves, because
// systemctl has to find it in the unit folder.
std::optional<std::string> LoginItems::disable(const LaunchAgent& item, const CleanerPlaces& places, const Shell::Runner& run,
                                               const std::string& root) {
    if (item.disabled) return L("이미 꺼 둔 항목이에요");
    const auto folder = homeFolder(item.label, places);
    // The file must be exactly the label in the folder its suffix calls for, so a mismatched or
    // already archived item is refused.
    if (!folder || item.file != *folder + "/" + item.label) return L("이 폴더의 항목이 아니에요");
    const bool unit = !isAutostart(item.label);

    // The item as it is now, not as the page last saw it.
    Jobs now;
    if (unit) {
        const auto read = jobs(run, {item.label});
        if (!read) return L("systemctl 을 읽지 못해 끄지 않았어요");
        now = *read;
    }
    // The time only feeds the schedule text, which is not used here, so 0 will do. The program's
    // own items are left out of this list and are therefore reported as not found.
    const auto items = list(places, now, ownPrefix, 0, root);
    const auto fresh = std::find_if(items.begin(), items.end(), [&](const LaunchAgent& a) { return a.file == item.file; });
    if (fresh == items.end() || fresh->disabled) return L("이 항목을 찾지 못했어요");
    if (fresh->pid > 0) {
        return L("%@%@ 지금 실행 중(PID %lld)이라 끄지 않았어요. 끝난 뒤 다시 눌러 주세요", item.label,
                 koreanPiece(particle(item.label, "은", "는")), static_cast<long long>(fresh->pid));
    }

    const std::string archive = archiveFolder(places);
    const std::string target = archive + "/" + item.label;
    // A file of the same name in the archive is noticed here, while the unit is still enabled;
    // finding it only at the move would leave the unit off with its file in place.
    if (!makeFolders(archive, 0700) || SafePath::status(target)) return L("파일을 옮기지 못해 끄지 않았어요");
    if (unit && run(systemctlCommand("disable", item.label)).status != 0) {
        return L("%@%@ 끄지 못했어요", item.label, koreanPiece(particle(item.label, "을", "를")));
    }
    // The name may have been taken since the check above, so the move itself refuses to replace.
    // By now a unit is already off, hence the two messages.
    if (!moveWithoutReplacing(item.file, target)) {
        return unit ? L("껐지만 파일을 보관 폴더로 옮기지 못했어요") : L("파일을 옮기지 못해 끄지 않았어요");
    }
    return std::nullopt;
}

// Runs the steps of disable in reverse: the file must be back in its folder before systemctl can
// enable the unit by name.
std::optional<std::string> LoginItems::enable(const LaunchAgent& item, const CleanerPlaces& places, const Shell::Runner& run) {
    if (!item.disabled) return L("이미 켜진 항목이에요");
    const auto folder = homeFolder(item.label, places);
    if (!folder || item.file != archiveFolder(places) + "/" + item.label) return L("이 폴더의 항목이 아니에요");
    if (!makeFolders(*folder, 0755) || !moveWithoutReplacing(item.file, *folder + "/" + item.label)) {
        return L("같은 이름의 파일이 있어 되돌리지 못했어요");
    }
    // A failure here does not undo the move: the file stays in the unit folder and the item is
    // listed as turned on from then on.
    if (!isAutostart(item.label) && run(systemctlCommand("enable", item.label)).status != 0) {
        return L("파일은 되돌렸지만 켜지 못했어요");
    }
    return std::nullopt;
}

}  // namespace kettlemoor
