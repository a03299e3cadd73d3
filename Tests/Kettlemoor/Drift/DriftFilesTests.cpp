/*
 * Runs the record files and the dry-run log against real files in a temporary folder named after
 * the process. The folder and the off switch are static, so the fixture sets both before a test
 * and resets both after it; otherwise one test's setting would reach the next. The tests compare
 * the raw text on disk as well as the values read back, which pins the stored JSON form and the
 * file names too.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "Kettlemoor/Drift/DriftFiles.hpp"

namespace kettlemoor {
namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, not an error, so comparing with non-empty
// text also proves that the file exists.
std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DriftFiles : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("drift-files-" + std::to_string(::getpid())) / "Kettlemoor";
        // Clears what an earlier process with the same id may have left. The folder isn't created
        // again here, so a write has to make it, parent included.
        fs::remove_all(folder_.parent_path());
        DriftFile::setFolder(folder_);
        DriftFile::off = false;
    }
    void TearDown() override {
        DriftFile::setFolder({});
        DriftFile::off = false;
        fs::remove_all(folder_.parent_path());
    }
    fs::path folder_;
};

TEST_F(DriftFiles, RecordsAreWrittenCompactlyIntoANewFolderAndReadBack) {
    DriftLog log;
    log.blocks.push_back({1'700'000'000.5, DriftLabel::drift, "reddit.com"});
    DriftFile::write(log);
    EXPECT_EQ(contents(folder_ / "Drift.json"), R"({"blocks":[{"label":"drift","start":1700000000.5,"top":"reddit.com"}]})");
    // The mask drops the file type bits and leaves the permissions: the owner may read and write,
    // others get nothing.
    struct stat info {};
    ASSERT_EQ(::stat((folder_ / "Drift.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(DriftFile::read(), log);

    DayLog day;
    day.blocks.push_back({});
    DayFile::write(day);
    EXPECT_EQ(DayFile::read(), day);
    // Anything else in the folder, such as a temporary file left behind by a write, fails here.
    for (const auto& entry : fs::directory_iterator(folder_)) {
        EXPECT_TRUE(entry.path().filename() == "Drift.json" || entry.path().filename() == "Day.json") << entry.path();
    }
}

TEST_F(DriftFiles, ADamagedRecordIsSetAsideBeforeAnythingReplacesIt) {
    fs::create_directories(folder_);
    // Valid JSON, but the block lacks its label and top, so it can't be read as a record. The
    // older .corrupt file takes the first name, which forces the new one to become .corrupt-2.
    std::ofstream(folder_ / "Drift.json") << R"({"blocks":[{"start":1}]})";
    std::ofstream(folder_ / "Drift.json.corrupt") << "earlier";
    EXPECT_EQ(DriftFile::read(), DriftLog{});
    EXPECT_FALSE(fs::exists(folder_ / "Drift.json"));
    EXPECT_EQ(contents(folder_ / "Drift.json.corrupt"), "earlier");
    EXPECT_EQ(contents(folder_ / "Drift.json.corrupt-2"), R"({"blocks":[{"start":1}]})");

    DriftFile::write(DriftLog{});
    EXPECT_EQ(contents(folder_ / "Drift.json"), R"({"blocks":[]})");
    EXPECT_EQ(DayFile::read(), DayLog{}) << "a missing file is no damage";
    EXPECT_FALSE(fs::exists(folder_ / "Day.json.corrupt"));
}

TEST_F(DriftFiles, OffKeepsTheRecordsUntouchedButNotTheDryRunLog) {
    DriftFile::off = true;
    DriftFile::write(DriftLog{});
    DayFile::write(DayLog{});
    // Switched-off writes must not even create the folder.
    EXPECT_FALSE(fs::exists(folder_));

    testing::internal::CaptureStderr();
    DriftLogLine::write("dry-run: 앱 종료 com.example");
    DriftLogLine::write("dry-run: two\nlines");
    const auto echoed = testing::internal::GetCapturedStderr();
    const auto log = contents(folder_ / "drift-dry-run.log");
    EXPECT_EQ(echoed, log);
    // The line break inside the second message is kept as it is, so the text after it has no time
    // stamp of its own.
    const std::regex form(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ dry-run: 앱 종료 com\.example\n)"
                          R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ dry-run: two\nlines\n)");
    EXPECT_TRUE(std::regex_match(log, form)) << log;
    EXPECT_FALSE(fs::exists(folder_ / "Drift.json"));
}

TEST_F(DriftFiles, AFullDryRunLogMovesAsideOverTheOlderOne) {
    fs::create_directories(folder_);
    const auto log = folder_ / "drift-dry-run.log";
    const auto older = folder_ / "drift-dry-run.log.1";
    std::ofstream(older) << "oldest\n";
    // Ten bytes below the limit: the time stamp alone takes 20, so the next line can't fit and the
    // log has to move first.
    std::ofstream(log) << std::string(DriftLogLine::maxBytes - 10, 'x');

    testing::internal::CaptureStderr();
    DriftLogLine::write("dry-run: 앱 종료 com.example");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(fs::file_size(older), DriftLogLine::maxBytes - 10) << "the full log is now the older one";
    EXPECT_TRUE(contents(log).ends_with(" dry-run: 앱 종료 com.example\n"));
    // The new line is 53 bytes long, the Korean letters taking three each, so a size under 100
    // shows that none of the old log was carried over.
    EXPECT_LT(fs::file_size(log), 100u);
}

}  // namespace
}  // namespace kettlemoor
