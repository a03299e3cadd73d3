#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

#include "Kettlemoor/Updates/Release/UpdateCheckCommand.hpp"
#include "Kettlemoor/Updates/Release/ManifestTestSupport.hpp"

using namespace kettlemoor;
using nlohmann::json;
using updatetest::digest;
using updatetest::makeBundle;
using updatetest::release;
using updatetest::TemporaryFolder;

// The check mode, from a folder signed with a test key, on a running program of 3.9.5 build 10.
class UpdateCheckMode : public testing::Test {
protected:
    std::string check(const json& manifest, const std::filesystem::path& running, int expectedStatus = 0) {
        updatetest::writeSigned(folder_, key_, "update.json", manifest.dump());
        std::ostringstream out;
        const std::string rawKey = updatetest::rawPublicKey(key_);
        EXPECT_EQ(UpdateCheck::runCheck(folder_.path(), {rawKey, {"3.9.5", 10, running}, "2.36"}, out), expectedStatus);
        return out.str();
    }
    std::string header(const std::filesystem::path& running, const std::string& minSystem = "2.31",
                       const std::string& version = "3.10.0", int build = 12) {
        return "지금 앱: 3.9.5 (빌드 10) · " + running.string() + "\n서명 확인됨 · 서버: " + version + " (빌드 " +
               std::to_string(build) + ") · glibc " + minSystem +
               " 이상 · https://updates.bramblewick.app/k.zip\nsha256 " + digest + " · 더 빨라요\n";
    }

    TemporaryFolder folder_;
    TemporaryFolder programs_;
    updatetest::SigningKey key_;
};

TEST_F(UpdateCheckMode, SaysWhatAnUpdateWouldDo) {
    const auto bundle = makeBundle(programs_, "kettlemoor");
    const auto bare = programs_.path() / "bare" / "Kettlemoor";
    EXPECT_EQ(check(release(10, "4.0"), bundle),
              header(bundle, "2.31", "4.0", 10) + "할 일: 없음 (지금 앱이 최신이거나 더 새로워요)\n");
    EXPECT_EQ(check(release(), bundle),
              header(bundle) + "할 일: 3.10.0 받기 → 확인 → " + bundle.string() + " 바꿔 끼우고 다시 켜기\n");
    EXPECT_EQ(check(release(), bare),
              header(bare) + "할 일: 바꿔 끼울 수 없어서(번들 밖이거나 폴더에 쓸 수 없음) https://updates.bramblewick.app 열기\n");
    EXPECT_EQ(check(release(12, "3.10.0", "99"), bundle),
              header(bundle, "99") + "할 일: 없음 (새 버전은 glibc 99 이상이 필요해요)\n");
}

TEST_F(UpdateCheckMode, PrintsTheFailureMessageAfterTheFirstLine) {
    const auto bundle = makeBundle(programs_, "kettlemoor");
    auto badURL = release();
    badURL["url"] = "http://updates.bramblewick.app/k.zip";
    EXPECT_EQ(check(badURL, bundle, 1),
              "지금 앱: 3.9.5 (빌드 10) · " + bundle.string() + "\n실패: 업데이트 주소가 브램블윅 사이트가 아니에요.\n");
}

// Through the option's own row, with the maker's key and the running test program.
TEST_F(UpdateCheckMode, TheRowReportsABadSignatureAndAMissingSignatureFile) {
    const auto run = [&] { return updatetest::runCheckRow("--check-update", folder_.path()); };
    updatetest::writeSigned(folder_, key_, "update.json", release().dump());
    const auto [signedByOther, signatureOutput] = run();
    EXPECT_EQ(signedByOther, 1);
    EXPECT_TRUE(signatureOutput.starts_with("지금 앱: ")) << signatureOutput;
    EXPECT_TRUE(signatureOutput.ends_with("\n실패: 업데이트 서명이 맞지 않아요.\n")) << signatureOutput;

    std::filesystem::remove(folder_.path() / "update.json.sig");
    const auto [unsignedStatus, missingOutput] = run();
    EXPECT_EQ(unsignedStatus, 1);
    EXPECT_TRUE(missingOutput.ends_with("\n실패: 업데이트 정보를 읽지 못했어요.\n")) << missingOutput;
}
