#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kettlemoor {

// The settings of a systemd unit file, in file order. A key may repeat (OnCalendar=, WantedBy=).
class UnitFile {
public:
    // Nothing when the file is not a regular file (links are not followed) or is over 64 KiB.
    static std::optional<UnitFile> read(const std::string& path);
    static UnitFile parse(std::string_view text);

    std::vector<std::string> values(std::string_view section, std::string_view key) const;
    std::optional<std::string> value(std::string_view section, std::string_view key) const;  // the last one

private:
    struct Setting {
        std::string section, key, value;
    };
    std::vector<Setting> settings_;
};

}  // namespace kettlemoor
