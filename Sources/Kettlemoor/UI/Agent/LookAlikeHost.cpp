/*
 * Decides whether a host name looks like another by decoding it with ICU's IDNA support and
 * running ICU's spoof checks on the result. Plain ASCII names without a punycode label leave early
 * and never touch ICU. The two ICU objects are opened on first use, kept for the life of the
 * process and shared by later calls.
 */
#include "Kettlemoor/UI/Agent/LookAlikeHost.hpp"

#include <unicode/uidna.h>
#include <unicode/uspoof.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace kettlemoor {
namespace {

// A function-local static is initialised once even when threads race for it. Failure to open
// aborts, so callers need no null check.
const UIDNA& idna() {
    static const UIDNA* made = [] {
        UErrorCode status = U_ZERO_ERROR;
        const UIDNA* opened = uidna_openUTS46(UIDNA_NONTRANSITIONAL_TO_UNICODE, &status);
        if (U_FAILURE(status)) std::abort();
        return opened;
    }();
    return *made;
}

// The checks are configured before the pointer is published, and the checker is only read
// afterwards. ICU calls given a failed status do nothing, so one test at the end covers opening
// and setChecks.
const USpoofChecker& spoofChecker() {
    static const USpoofChecker* made = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* opened = uspoof_open(&status);
        uspoof_setChecks(opened, USPOOF_RESTRICTION_LEVEL | USPOOF_MIXED_NUMBERS, &status);
        uspoof_setRestrictionLevel(opened, USPOOF_HIGHLY_RESTRICTIVE);
        if (U_FAILURE(status)) std::abort();
        return opened;
    }();
    return *made;
}

// Walks the labels between dots. In "a.xn--b" the first label is "a"; the next starts at 2, finds
// no dot, so its end is clamped to the size 7 and "xn--b" matches.
bool hasPunycodeLabel(std::string_view host) {
    for (std::size_t start = 0; start <= host.size();) {
        const std::size_t end = std::min(host.find('.', start), host.size());
        const std::string_view label = host.substr(start, end - start);
        // Setting bit 0x20 turns an ASCII capital into its small letter, so "XN--" matches too.
        // The length test must come first to keep the indexing in range.
        if (label.size() >= 4 && (label[0] | 0x20) == 'x' && (label[1] | 0x20) == 'n' && label[2] == '-' && label[3] == '-')
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

bool isLookAlikeHost(std::string_view host) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // as ASCII.
    const bool ascii = std::all_of(host.begin(), host.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && !hasPunycodeLabel(host)) return false;
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    // A decoded label takes at most four bytes for each letter of its encoded form.
    std::string decoded(host.size() * 4 + 16, '\0');
    const int32_t length = uidna_nameToUnicodeUTF8(&idna(), host.data(), static_cast<int32_t>(host.size()), decoded.data(),
                                                   static_cast<int32_t>(decoded.size()), &info, &status);
    // Checked before length is used, since a failed call gives no usable name. A name with IDNA
    // errors counts as a look-alike.
    if (U_FAILURE(status) || info.errors != 0) return true;
    decoded.resize(static_cast<std::size_t>(length));
    // The decoded name is checked as one string, not label by label: an all-Cyrillic label before
    // ".com" mixes Cyrillic with Latin and is reported, while Hangul before ".com" passes.
    const int32_t found = uspoof_checkUTF8(&spoofChecker(), decoded.data(), length, nullptr, &status);
    return U_FAILURE(status) || found != 0;
}

}  // namespace kettlemoor
