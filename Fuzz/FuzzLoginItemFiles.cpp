// Autostart entries, systemd unit files and the service manager's answers come from outside.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Kettlemoor/Cleaner/LoginItems/DesktopEntry.hpp"
#include "Kettlemoor/Cleaner/Apps/KeepAwake.hpp"
#include "Kettlemoor/Cleaner/LoginItems/LoginSchedule.hpp"
#include "Kettlemoor/Cleaner/LoginItems/UnitFile.hpp"

// Passes the same bytes to each reader in turn and discards the results, so a run fails only on a
// crash, a sanitizer report or an escaping exception.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto entry = kettlemoor::DesktopEntry::parse(text)) {
        (void)entry->command();
        (void)entry->localized("Name");
    }
    // Unlike the desktop entry, the unit is passed on untested, so LoginSchedule::unit has to cope
    // with whatever parse makes of damaged text.
    const auto unit = kettlemoor::UnitFile::parse(text);
    (void)kettlemoor::LoginSchedule::unit("fuzz.timer", unit, 1.7e9);
    (void)kettlemoor::LoginSchedule::calendar(text, 1.7e9);
    (void)kettlemoor::LoginSchedule::span(text);
    (void)kettlemoor::KeepAwake::parse(text);
    return 0;
}
