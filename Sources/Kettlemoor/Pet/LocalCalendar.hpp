#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace kettlemoor {

// Local days in one time zone. Days are counted continuously from 1970-01-01 (day 0), so no
// calendar era can restart the count; a new day begins at local midnight.
class LocalCalendar {
public:
    // An IANA zone such as "Asia/Seoul"; an unknown name behaves as UTC.
    explicit LocalCalendar(std::string_view zoneID);
    LocalCalendar(const LocalCalendar&) = delete;
    LocalCalendar& operator=(const LocalCalendar&) = delete;
    ~LocalCalendar();

    // The user's time zone (TZ, else /etc/localtime), read once.
    static const LocalCalendar& system();

    // The local day of a moment given in seconds since 1970; 0 for a moment no calendar can place.
    std::int64_t dayNumber(double date) const;
    // The same local time of day, `days` days earlier; the moment itself when that cannot be told.
    double daysBefore(double date, std::int64_t days) const;

private:
    explicit LocalCalendar(std::unique_ptr<icu::TimeZone> zone);
    std::unique_ptr<icu::TimeZone> zone_;
};

}  // namespace kettlemoor
