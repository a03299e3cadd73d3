#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kettlemoor/App/Shell/SettingsNotice.hpp"

using namespace kettlemoor;

namespace {

// Each trouble is told in words of its own: a file that could not be read says that the stored
// settings were not used, and a save refused for its size says the settings are too big, not
// that the folder cannot be written.
TEST(SettingsNoticeWords, EachTroubleSaysWhatHappened) {
    using Kind = platform::SettingsTrouble::Kind;
    const std::string file = "/home/u/.config/Kettlemoor/Kettlemoor.plist";
    struct Case {
        Kind kind;
        std::vector<std::string> says;
        std::vector<std::string> never;
    };
    const Case cases[] = {
        {Kind::keptAside, {file, "옮겨 두고 기본 설정으로 시작했어요"}, {"쓸 수 없어서"}},
        {Kind::notKept, {file, "쓸 수 없어서", "앱을 끄면 사라져요"}, {"기본 설정"}},
        {Kind::unread, {file, "읽을 수 없어서", "기본 설정으로 시작했어요", "앱을 끄면 사라져요"}, {"쓸 수 없어서"}},
        {Kind::tooBig, {file, "4MB를 넘어서", "앱을 끄면 사라져요"}, {"쓸 수 없어서", "기본 설정"}},
    };
    for (const auto& c : cases) {
        const std::string line = SettingsNotice::line({c.kind, file});
        for (const auto& piece : c.says) EXPECT_NE(line.find(piece), std::string::npos) << line << " lacks " << piece;
        for (const auto& piece : c.never) EXPECT_EQ(line.find(piece), std::string::npos) << line << " says " << piece;
    }
}

}  // namespace
