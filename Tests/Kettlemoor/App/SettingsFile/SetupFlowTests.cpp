#include <memory>

#include "Kettlemoor/App/SettingsFile/SetupExport.hpp"
#include "Kettlemoor/App/SettingsFile/SetupFlow.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "SetupTests.hpp"

namespace {

namespace fs = std::filesystem;
namespace SetupFile = kettlemoor::SetupFile;
namespace SetupFlow = kettlemoor::SetupFlow;
using platform::MemorySettingsStore;
using setuptest::TempFolder;
using setuptest::Value;

struct Shown {
    std::string title, text, button;
};

// A file with two packs, a character and two settings, and a machine to import it into.
class SetupFlowImport : public ::testing::Test {
protected:
    void SetUp() override {
        SetupFile::replaced = false;
        const SetupFile::Dirs other{folder_.path() / "other"};
        for (const char* pack : {"a", "b"}) setuptest::writeBytes(other.packs() / pack / "pack.json", "{}");
        setuptest::writeBytes(other.characters() / "c" / "character.json", "{}");
        MemorySettingsStore settings;
        settings.set("character", "cat");
        settings.set("focus.goal", 15);
        SetupFile::exportTo(file_, settings, other, 1'766'000'000, SetupFile::maxBytes);
        domain_->set("focus.goal", 50);
        setuptest::writeBytes(target_.dirs.packs() / "mine" / "pack.json", "mine");
    }
    void TearDown() override { SetupFile::replaced = false; }

    SetupFlow::Dialogs dialogs(bool accept) {
        return {[this, accept](const std::string& title, const std::string& text, const std::string& yes,
                               const std::string& no) {
                    questions_.push_back({title, text, yes + "/" + no});
                    return accept;
                },
                [this](const std::string& title, const std::string& text, const std::string& button) {
                    alerts_.push_back({title, text, button});
                }};
    }

    bool stagingLeft() const {
        for (const auto& entry : fs::directory_iterator(target_.dirs.root)) {
            if (entry.path().filename().string().starts_with(".")) return true;
        }
        return false;
    }

    TempFolder folder_;
    fs::path file_ = folder_.path() / "in.bramblewick";
    std::shared_ptr<MemorySettingsStore> domain_ = std::make_shared<MemorySettingsStore>();
    kettlemoor::AppDefaults::Guarded store_{domain_};
    SetupFlow::Target target_{store_, SetupFile::Dirs{folder_.path() / "here"}, {{0, 0, 1440, 900}}, 1'766'000'100};
    std::vector<Shown> questions_, alerts_;
};

TEST_F(SetupFlowImport, AskingShowsWhatTheFileBringsAndCancellingChangesNothing) {
    EXPECT_EQ(SetupFlow::runImport(file_, target_, dialogs(false)), SetupFlow::ImportOutcome::cancelled);
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].title, "이 컴퓨터의 브램블윅을 이 파일대로 바꿀까요?");
    EXPECT_EQ(questions_[0].text,
              "캐릭터 팩 2개, 내 캐릭터 1개, 설정 2가지로 바뀌어요. 지금 상태는 백업해 두고, 끝나면 앱을 다시 시작해요.");
    EXPECT_EQ(questions_[0].button, "가져오기/취소");
    EXPECT_TRUE(alerts_.empty());
    EXPECT_FALSE(stagingLeft());
    EXPECT_EQ(setuptest::readBytes(target_.dirs.packs() / "mine" / "pack.json"), "mine");
    EXPECT_EQ(store_.integer("focus.goal"), 50);
    EXPECT_FALSE(SetupFile::replaced);
}

TEST_F(SetupFlowImport, AFileOfANewerFormatIsRefusedBeforeAnyQuestion) {
    auto root = setuptest::fileRoot();
    root.insert_or_assign("format", Value(3));
    setuptest::writeBytes(file_, setuptest::plistBytes(Value(root)));
    EXPECT_EQ(SetupFlow::runImport(file_, target_, dialogs(true)), SetupFlow::ImportOutcome::refused);
    EXPECT_TRUE(questions_.empty());
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].title, "가져올 수 없는 파일이에요");
    EXPECT_EQ(alerts_[0].text, SetupFile::fromNewerProgram().what());
    EXPECT_FALSE(stagingLeft());
    EXPECT_EQ(store_.integer("focus.goal"), 50);
}

TEST_F(SetupFlowImport, AFailedInstallIsShownAndTheProgramGoesOn) {
    setuptest::writeBytes(target_.dirs.backups(), "a file where the backups folder belongs");
    EXPECT_EQ(SetupFlow::runImport(file_, target_, dialogs(true)), SetupFlow::ImportOutcome::failed);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].title, "가져오지 못했어요");
    EXPECT_FALSE(stagingLeft());
    EXPECT_FALSE(SetupFile::replaced);
    store_.set("focus.goal", 0);
    EXPECT_EQ(store_.integer("focus.goal"), 0);
}

TEST_F(SetupFlowImport, AfterAnImportNoWriteReachesTheStoreUntilTheRelaunch) {
    EXPECT_EQ(SetupFlow::runImport(file_, target_, dialogs(true)), SetupFlow::ImportOutcome::imported);
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].title, "다 가져왔어요!");
    EXPECT_EQ(alerts_[0].text, "다시 시작하면 그 컴퓨터의 브램블윅 그대로예요.");
    EXPECT_EQ(alerts_[0].button, "다시 시작");
    EXPECT_TRUE(SetupFile::replaced);
    EXPECT_EQ(store_.integer("focus.goal"), 15);

    store_.set("focus.goal", 0);  // a page still holding its old values
    store_.remove("character");
    EXPECT_EQ(store_.integer("focus.goal"), 15);
    EXPECT_EQ(store_.string("character"), "cat");
    EXPECT_FALSE(stagingLeft());
}

TEST(SetupFlow, TheExportLineCountsTheCharactersCarried) {
    EXPECT_EQ(SetupFlow::exportedLine(0), "내 설정을 꼭꼭 담았어요!");
    EXPECT_EQ(SetupFlow::exportedLine(3), "내 설정을 꼭꼭 담았어요! 캐릭터 3개도 같이 챙겼어요.");
}

}  // namespace
