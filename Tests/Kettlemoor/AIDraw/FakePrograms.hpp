#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "Kettlemoor/Sprite/Packs/PetSheetFixtures.hpp"

namespace kettlemoor::test {

// Small shell scripts standing in for the AI programs, in a folder of their own.
class FakePrograms {
public:
    const std::filesystem::path& folder() const { return folder_.path(); }

    // An executable "#!/bin/sh" script with the given body.
    std::filesystem::path script(const std::string& name, const std::string& body) const {
        const auto path = folder() / name;
        writeFile(path, "#!/bin/sh\n" + body);
        ::chmod(path.c_str(), 0755);
        return path;
    }

private:
    TempFolder folder_;
};

}  // namespace kettlemoor::test
