/*
 * Resolves MIME charset names to ICU converters and decodes mail bytes with them. named() settles
 * the name once, trying the Korean aliases before asking ICU, and the object keeps only the
 * converter's name. Each decode() opens its own converter from that name, so calls share no
 * conversion state.
 */
#include "Kettlemoor/Mail/MailCharset.hpp"

#include <array>
#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/unistr.h>

#include "TesselCore/Text/Text.hpp"

namespace kettlemoor {

namespace {

constexpr const char* codePage949 = "windows-949-2000";

struct CloseConverter {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, CloseConverter>;

Converter openConverter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    // ICU warnings, such as one for an ambiguous alias, do not count as failures here, so the
    // converter is still returned.
    if (U_FAILURE(status)) return nullptr;
    return converter;
}

}  // namespace

std::optional<MailCharset> MailCharset::named(std::string_view charset) {
    static constexpr std::array korean{"euc-kr", "ks_c_5601-1987", "cp949", "x-windows-949", "windows-949"};
    const std::string lower = tessel::text::lowered(charset);
    for (const char* name : korean)
        if (lower == name) return MailCharset(codePage949);
    // ICU takes a C string: "utf-8\0x" would be cut at the NUL and open as utf-8.
    if (lower.empty() || lower.find('\0') != std::string::npos) return std::nullopt;
    const Converter converter = openConverter(lower.c_str());
    if (!converter) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // The name belongs to the converter, so it is copied into the result while the converter is
    // still open.
    const char* canonical = ucnv_getName(converter.get(), &status);
    if (U_FAILURE(status)) return std::nullopt;
    return MailCharset(canonical);
}

std::optional<std::string> MailCharset::decode(std::string_view bytes) const {
    const Converter converter = openConverter(converter_.c_str());
    if (!converter) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // A byte sequence the encoding does not have is a failure, not a replacement character.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    const icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), converter.get(), status);
    if (U_FAILURE(status)) return std::nullopt;
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace kettlemoor
