#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kettlemoor {

// The installed program: <root>/bin/Kettlemoor with its resources in <root>/share/kettlemoor and
// the modules it loads on demand in <root>/lib/kettlemoor, as the install rules lay it out. The build tree is no such layout. The program's identity sits in
// the resources as "bundle.json": {"id": "<identifier>", "build": "<build number>"}.
struct ProgramBundle {
    std::filesystem::path root;

    std::filesystem::path executable() const { return root / "bin" / "Kettlemoor"; }
    std::filesystem::path resources() const { return root / "share" / "kettlemoor"; }
    std::filesystem::path modules() const { return root / "lib" / "kettlemoor"; }

    // The bundle whose bin/Kettlemoor is executable, when the resources sit beside it.
    static std::optional<ProgramBundle> containing(const std::filesystem::path& executable);
    // The bundle at root, when it has both parts.
    static std::optional<ProgramBundle> at(const std::filesystem::path& root);
    // The bundle of the running process.
    static std::optional<ProgramBundle> running();

    // "id" of bundle.json; none when the file is missing, unreadable or has no text there.
    std::optional<std::string> identifier() const;
    // "build" of bundle.json read as a decimal integer; 0 when it is missing, not a text, or
    // not a whole number in range.
    std::int64_t build() const;
    // "build" as written, when it is a text.
    std::optional<std::string> buildText() const;

    // A decimal integer with an optional leading "+" or "-"; nothing else.
    static std::optional<std::int64_t> parseBuild(std::string_view text);
};

}  // namespace kettlemoor
