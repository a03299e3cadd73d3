// Sprite/Custom holds the user's own characters: folder, record, store.
#pragma once

#include <stdexcept>
#include <string>

namespace kettlemoor {

// Why the custom character store could not save or delete. The named kinds are the store's own
// refusals; fileSystem carries a failure of the file system, described in what().
class CharacterFileError : public std::runtime_error {
public:
    enum class Kind { fileWriteInvalidFileName, fileWriteOutOfSpace, fileWriteNoPermission, fileWriteUnknown, fileSystem };

    CharacterFileError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

    Kind kind() const { return kind_; }

private:
    Kind kind_;
};

}  // namespace kettlemoor
