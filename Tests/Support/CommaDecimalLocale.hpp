#pragma once

#include <clocale>
#include <string>

#include "Support/ScopedVariable.hpp"

namespace testsupport {

// Gives the C library's numbers a decimal comma for one scope, as a German desktop does once Qt
// has set the user's locale. The locale is built into the test tree when the machine can build
// it; active() says whether it took.
class CommaDecimalLocale {
public:
    CommaDecimalLocale() : path_("LOCPATH", locales()) {
        old_ = std::setlocale(LC_NUMERIC, nullptr);
        active_ = locales() && std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaDecimalLocale() { std::setlocale(LC_NUMERIC, old_.c_str()); }
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool active() const { return active_; }

private:
    static const char* locales() {
#ifdef BW_TEST_LOCALES
        return BW_TEST_LOCALES;
#else
        return nullptr;
#endif
    }
    ScopedVariable path_;
    std::string old_;
    bool active_ = false;
};

}  // namespace testsupport
