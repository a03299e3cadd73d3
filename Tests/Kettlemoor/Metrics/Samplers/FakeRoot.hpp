/*
 * Gives each test its own temporary folder that samplers can use as their root, either empty or
 * copied from a fixture. The object owns the folder from construction to destruction, so it has to
 * outlive the samplers that read from it.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace kettlemoor::testing {

// A throw-away file tree that stands in for "/" (its proc and sys folders), removed afterwards.
class FakeRoot {
public:
    FakeRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "metrics-root-XXXXXX").string();
        // mkdtemp replaces the X characters inside the buffer, which is why the pattern is a
        // mutable string.
        path_ = ::mkdtemp(pattern.data());
    }
    // A copy of a fixture tree under Tests/Kettlemoor/Fixtures.
    explicit FakeRoot(std::string_view fixture) : FakeRoot() {
        // The delegated constructor has already finished here, so the destructor still removes the
        // folder if the copy throws. Links are copied as links, which keeps their names and
        // targets readable.
        std::filesystem::copy(std::filesystem::path(BW_FIXTURES) / fixture, path_,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    }
    ~FakeRoot() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Two copies would own one folder, and the first to be destroyed would delete it for both.
    FakeRoot(const FakeRoot&) = delete;
    FakeRoot& operator=(const FakeRoot&) = delete;

    const std::string& path() const { return path_; }

    // Missing parent folders are created and old contents replaced. The path must not start with a
    // slash, because joining an absolute path would discard path_.
    void write(const std::string& relative, std::string_view contents) const {
        const auto file = std::filesystem::path(path_) / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
    }
    void remove(const std::string& relative) const { std::filesystem::remove_all(std::filesystem::path(path_) / relative); }
    void makeFolder(const std::string& relative) const { std::filesystem::create_directories(std::filesystem::path(path_) / relative); }

private:
    std::string path_;
};

}  // namespace kettlemoor::testing
