#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kettlemoor {

// A text encoding named by a MIME charset. The Korean legacy names all read as code page 949,
// the superset of EUC-KR that Korean mail actually uses.
class MailCharset {
public:
    // None when the name is unknown.
    static std::optional<MailCharset> named(std::string_view charset);

    // The bytes as UTF-8 text; none when they are not valid in this encoding.
    std::optional<std::string> decode(std::string_view bytes) const;

    const std::string& converter() const { return converter_; }

private:
    explicit MailCharset(std::string converter) : converter_(std::move(converter)) {}
    std::string converter_;  // the ICU converter's name
};

}  // namespace kettlemoor
