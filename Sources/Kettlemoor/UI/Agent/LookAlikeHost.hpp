#pragma once

#include <string_view>

namespace kettlemoor {

// Whether a site name could pass for another: once its punycode labels are decoded it mixes
// scripts beyond those written together (Latin with Han and Hangul, Han with Kana, and so on),
// or mixes digits of different systems; a name that does not decode counts as one too. A plain
// ASCII name never does.
bool isLookAlikeHost(std::string_view host);

}  // namespace kettlemoor
