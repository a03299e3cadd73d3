#pragma once

#include <exception>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "Kettlemoor/Updates/Release/ManifestFields.hpp"
#include "Kettlemoor/Updates/Release/UpdateCheck.hpp"

// What the manifest checks (--check-plugins, --check-season, --check-sponsors) say when they
// fail: the file, as a path in the folder or an address on the maker's site, and what is wrong
// with it, in the user's language.
namespace kettlemoor::manifestcheck {

// The manifest and its signature could not be had: read from the folder (which file of the two
// is named) or, without a folder, downloaded (the UpdateError's case says why).
std::string notFetched(const UpdateCheck::ManifestFile& file, const std::optional<std::filesystem::path>& folder,
                       const std::exception& error);

// The files were had, and refused for `failure`; `bytes` tell which file was too big.
std::string refused(const UpdateCheck::ManifestFile& file, const std::optional<std::filesystem::path>& folder,
                    const UpdateCheck::ManifestBytes& bytes, ManifestFailure failure);

// "실패: " and the words on one line of `out`; the check's status, 1.
int fail(std::ostream& out, const std::string& words);

}  // namespace kettlemoor::manifestcheck
