/*
 * Follows an import from the hand-over of a file to its outcome: a worker reads and stages the
 * file, then the main queue refuses it or asks the user, and a yes installs it. The fixture
 * records dialogs and outcomes in lists, turns the main queue by hand and holds the single worker
 * at gates, so each test picks the order in which reading, asking and the program's end happen.
 * SetupFile::replaced and ProgramEnd's state outlive a test, so TearDown resets both.
 */
#include <condition_variable>
#include <future>
#include <mutex>
#include <memory>

#include "Kettlemoor/App/SettingsFile/SetupExport.hpp"
#include "Kettlemoor/App/SettingsFile/SetupImports.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Platform/ManualQueue.hpp"
#include "Platform/ProgramEnd.hpp"
#include "Platform/Settings/MemorySettingsStore.hpp"
#include "SetupTests.hpp"

namespace {

namespace fs = std::filesystem;
namespace SetupFile = kettlemoor::SetupFile;
using kettlemoor::SetupImports;
using Outcome = SetupImports::Outcome;
using platform::MemorySettingsStore;
using platform::ProgramEnd;
using setuptest::TempFolder;
using setuptest::Value;

struct Shown {
    // For a question, button holds both labels joined by a slash, yes before no.
    std::string title, text, button;
};

// Holds whoever waits at it while it is closed.
class Gate {
public:
    void open() {
        {
            // Changed under the mutex, so a waiter cannot find the gate closed, miss the change
            // and then sleep through the notice.
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void close() {
        const std::lock_guard lock(mutex_);
        open_ = false;
    }
    void wait() {
        std::unique_lock lock(mutex_);
        // Returns at once when the gate is already open, and goes back to sleep after a wake-up
        // that did not open it.
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// A file with two packs, a character and two settings, a machine to import it into, a main queue
// the test turns and a worker that reads through the test's gate.
class SetupImportsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetupFile::replaced = false;
        // The files are exported from a second set of folders, so here_ starts with nothing but
        // its own pack and anything else found there later came from an import.
        const SetupFile::Dirs other{folder_.path() / "other"};
        for (const char* pack : {"a", "b"}) setuptest::writeBytes(other.packs() / pack / "pack.json", "{}");
        setuptest::writeBytes(other.characters() / "c" / "character.json", "{}");
        MemorySettingsStore settings;
        settings.set("character", "cat");
        settings.set("focus.goal", 15);
        SetupFile::exportTo(file_, settings, other, 1'766'000'000, SetupFile::maxBytes);
        // The same kind of file with its format raised to 3, which the reader turns down as made
        // by a newer program.
        auto root = setuptest::fileRoot();
        root.insert_or_assign("format", Value(3));
        setuptest::writeBytes(newer_, setuptest::plistBytes(Value(root)));
        // Differs from the 15 in the file, so reading the goal tells whether an import took place.
        domain_->set("focus.goal", 50);
        setuptest::writeBytes(here_.packs() / "mine" / "pack.json", "mine");
    }
    void TearDown() override {
        // A reading still held at a gate has to be let go before the members are destroyed: the
        // worker cannot finish while it waits, and the gate is one of those members.
        gate_.open();
        later_.open();
        SetupFile::replaced = false;
        ProgramEnd::resetForTesting();
    }

    // Once the worker is through with what it was given, runs what it handed to the main thread.
    void settle() {
        // The order matters: the result has to be in the queue before the queue is turned. A
        // reading that runPending() itself sets off is not covered and needs another settle().
        workerDone();
        queue_.runPending();
    }
    void workerDone() {
        // The pool has one worker, so this task runs after those given before it, and its promise
        // tells that they are done. With a second worker it could overtake a reading.
        std::promise<void> done;
        pool_.run([&done] { done.set_value(); });
        done.get_future().wait();
    }

    // Staging folders are known by the leading dot of their names, directly under the root.
    bool stagingLeft() const {
        for (const auto& entry : fs::directory_iterator(here_.root)) {
            if (entry.path().filename().string().starts_with(".")) return true;
        }
        return false;
    }

    TempFolder folder_;
    fs::path file_ = folder_.path() / "in.bramblewick";
    fs::path newer_ = folder_.path() / "newer.bramblewick";
    SetupFile::Dirs here_{folder_.path() / "here"};
    std::shared_ptr<setuptest::BoundedStore> domain_ = std::make_shared<setuptest::BoundedStore>();
    kettlemoor::AppDefaults::Guarded store_{domain_};

    Gate gate_, later_;  // the second file's reading waits on the later gate
    Gate entered_;       // opened by each reading as it begins
    // Counted on the worker and read by the test's thread.
    std::atomic<int> reads_ = 0;
    SetupImports::Reader read_ = [this](const fs::path& file, const fs::path& parent) {
        ++reads_;
        // Opened before the wait below, so a test can tell that a reading has begun and is held,
        // not merely planned.
        entered_.open();
        (file == newer_ ? later_ : gate_).wait();
        return SetupFile::inspect(file, SetupFile::maxBytes, parent);
    };
    bool accept_ = false;
    std::function<void()> whileAsked_;
    std::vector<Shown> questions_, alerts_;
    std::vector<Outcome> finished_;
    int started_ = 0;  // imports begun, each taking its target

    platform::ManualQueue queue_;
    platform::WorkerPool pool_{1};
    // The reader is called through read_ and not copied from it, so a test can put in another one
    // after imports_ is built. Being declared last, imports_ is destroyed before the queue, pool
    // and store it refers to.
    SetupImports imports_{{
        .queue = queue_,
        .pool = pool_,
        .read = [this](const fs::path& file, const fs::path& parent) { return read_(file, parent); },
        .target =
            [this] {
                ++started_;
                return SetupImports::Target{store_, here_, {{0, 0, 1440, 900}}, 1'766'000'100};
            },
        .dialogs = {[this](const std::string& title, const std::string& text, const std::string& yes,
                           const std::string& no) {
                        questions_.push_back({title, text, yes + "/" + no});
                        // The hook is taken out before it is called, so it runs for one question
                        // only, even if it sets off more work.
                        if (whileAsked_) std::exchange(whileAsked_, nullptr)();
                        return accept_;
                    },
                    [this](const std::string& title, const std::string& text, const std::string& button) {
                        alerts_.push_back({title, text, button});
                    }},
        .finished = [this](Outcome outcome) { finished_.push_back(outcome); },
    }};
};

TEST_F(SetupImportsTest, TheQuestionComesOnceTheFileIsReadAndTheProgramAnswersMeanwhile) {
    imports_.start(file_);
    // The worker is held at the closed gate, so this task can run only if start() came back
    // without waiting for the reading.
    bool answered = false;
    queue_.post([&answered] { answered = true; });
    queue_.runPending();
    EXPECT_TRUE(answered) << "the main thread went on while the worker read";
    EXPECT_TRUE(questions_.empty());
    EXPECT_TRUE(imports_.busy());

    gate_.open();
    settle();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].title, "이 컴퓨터의 브램블윅을 이 파일대로 바꿀까요?");
    // The counts come from SetUp: packs a and b make 2, character c makes 1, and the settings
    // character and focus.goal make 2.
    EXPECT_EQ(questions_[0].text,
              "캐릭터 팩 2개, 내 캐릭터 1개, 설정 2가지로 바뀌어요. 지금 상태는 백업해 두고, 끝나면 앱을 다시 시작해요.\n\n"
              "파일: " + file_.string());
    EXPECT_EQ(questions_[0].button, "가져오기/취소");
    // Cancelled: nothing changed.
    EXPECT_TRUE(alerts_.empty());
    // accept_ is false unless a test sets it, so the question was answered with no.
    EXPECT_EQ(finished_, std::vector{Outcome::cancelled});
    EXPECT_FALSE(imports_.busy());
    EXPECT_FALSE(stagingLeft());
    EXPECT_EQ(setuptest::readBytes(here_.packs() / "mine" / "pack.json"), "mine");
    EXPECT_EQ(store_.integer("focus.goal"), 50);
    EXPECT_FALSE(SetupFile::replaced);
}

TEST_F(SetupImportsTest, ARefusedFileIsToldBeforeAnyQuestion) {
    // The first row copies the fixture's reader before the loop replaces it. The second throws an
    // int, which is no std::exception, and still has to end in a message and not in a lost worker
    // or an import that stays busy.
    const struct {
        const char* name;
        SetupImports::Reader read;
        std::string text;
    } cases[] = {
        {"a newer format", read_, SetupFile::fromNewerProgram().what()},
        {"a reader that fails oddly", [](const fs::path&, const fs::path&) -> SetupFile::Staged { throw 1; },
         SetupFile::couldNotProcess().what()},
    };
    for (const auto& c : cases) {
        alerts_.clear();
        finished_.clear();
        read_ = c.read;
        // newer_ is held by the later gate, not by gate_.
        later_.open();
        imports_.start(newer_);
        settle();
        EXPECT_TRUE(questions_.empty()) << c.name;
        ASSERT_EQ(alerts_.size(), 1u) << c.name;
        EXPECT_EQ(alerts_[0].title, "가져올 수 없는 파일이에요") << c.name;
        EXPECT_EQ(alerts_[0].text, c.text + "\n\n파일: " + newer_.string()) << c.name;
        EXPECT_EQ(finished_, std::vector{Outcome::refused}) << c.name;
        EXPECT_FALSE(imports_.busy()) << c.name << ": the next import may come";
        EXPECT_FALSE(stagingLeft()) << c.name;
        EXPECT_EQ(store_.integer("focus.goal"), 50) << c.name;
        later_.close();
    }
}

// Settings that would not fit in this machine's settings file are refused before the user is asked
// anything, in the box of a refused file: the packs and the settings stay as they were.
TEST_F(SetupImportsTest, SettingsThatWouldNotFitTheStoreAreRefusedBeforeTheQuestion) {
    gate_.open();
    // A question asked by mistake would be answered yes, so the import would also show in the
    // checks of packs and settings below.
    accept_ = true;
    // The limit is exactly what a store with the goal alone needs, which leaves no room for the
    // character setting the file adds.
    domain_->most = domain_->room(Value::Dictionary{{"focus.goal", Value(50)}})->needed;
    imports_.start(file_);
    settle();
    EXPECT_TRUE(questions_.empty());
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].title, "가져올 수 없는 파일이에요");
    EXPECT_TRUE(alerts_[0].text.starts_with("너무 커요. 이 파일의 설정을 다 담으면")) << alerts_[0].text;
    EXPECT_TRUE(alerts_[0].text.ends_with("\n\n파일: " + file_.string())) << alerts_[0].text;
    EXPECT_EQ(finished_, std::vector{Outcome::refused});
    EXPECT_FALSE(stagingLeft());
    EXPECT_EQ(setuptest::readBytes(here_.packs() / "mine" / "pack.json"), "mine");
    // No backup was begun either, so the refusal came before the install touched anything.
    EXPECT_FALSE(fs::exists(here_.backups()));
    EXPECT_EQ(store_.integer("focus.goal"), 50);
    EXPECT_FALSE(SetupFile::replaced);
}

// Two files handed over in turn are asked about each by its own path.
TEST_F(SetupImportsTest, EachQuestionNamesItsFile) {
    // The same file name in another folder, so only the full path tells the two questions apart.
    const fs::path second = folder_.path() / "second" / "in.bramblewick";
    fs::create_directories(second.parent_path());
    fs::copy_file(file_, second);
    gate_.open();
    imports_.start(file_);
    imports_.start(second);
    // The first round asks about the first file and lets the second be read; the next round brings
    // the second question.
    settle();
    settle();
    ASSERT_EQ(questions_.size(), 2u);
    EXPECT_TRUE(questions_[0].text.ends_with("파일: " + file_.string())) << questions_[0].text;
    EXPECT_TRUE(questions_[1].text.ends_with("파일: " + second.string())) << questions_[1].text;
}

TEST_F(SetupImportsTest, AFailedInstallIsShownAndTheProgramGoesOn) {
    gate_.open();
    accept_ = true;
    // A plain file at this path keeps the backups folder from being made, so the install fails
    // after the user has agreed.
    setuptest::writeBytes(here_.backups(), "a file where the backups folder belongs");
    imports_.start(file_);
    settle();
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].title, "가져오지 못했어요");
    EXPECT_EQ(finished_, std::vector{Outcome::failed});
    EXPECT_FALSE(stagingLeft());
    EXPECT_FALSE(SetupFile::replaced);
    // After a failure the store still takes writes, unlike after a finished import, where they are
    // dropped.
    store_.set("focus.goal", 0);
    EXPECT_EQ(store_.integer("focus.goal"), 0);
}

TEST_F(SetupImportsTest, AfterAnImportNoWriteReachesTheStoreUntilTheRelaunch) {
    gate_.open();
    accept_ = true;
    imports_.start(file_);
    settle();
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].title, "다 가져왔어요!");
    EXPECT_EQ(alerts_[0].text, "다시 시작하면 그 컴퓨터의 브램블윅 그대로예요.");
    EXPECT_EQ(alerts_[0].button, "다시 시작");
    EXPECT_EQ(finished_, std::vector{Outcome::imported});
    EXPECT_TRUE(SetupFile::replaced);
    EXPECT_EQ(store_.integer("focus.goal"), 15);

    store_.set("focus.goal", 0);  // a page still holding its old values
    store_.remove("character");
    // Both calls above were dropped without an error: the goal is still the file's 15, not 0, and
    // the character is still there. Otherwise a page with old values could undo the import before
    // the relaunch.
    EXPECT_EQ(store_.integer("focus.goal"), 15);
    EXPECT_EQ(store_.string("character"), "cat");
    EXPECT_FALSE(stagingLeft());
}

// A file handed over while another is read, or while its question is up, waits until that import
// is over; the same file handed again is read once.
TEST_F(SetupImportsTest, AFileHandedOverDuringAnImportWaitsItsTurn) {
    imports_.start(file_);
    imports_.start(file_);
    int startedWhileAsked = 0;
    // Runs inside the question's dialog, when the first import is not over yet, so newer_ has to
    // be put in line.
    whileAsked_ = [this, &startedWhileAsked] {
        imports_.start(newer_);
        startedWhileAsked = started_;
    };
    gate_.open();
    settle();
    EXPECT_EQ(questions_.size(), 1u);
    EXPECT_EQ(startedWhileAsked, 1) << "the second file's import began while the first one's question was up";
    EXPECT_EQ(started_, 2) << "the waiting file is read once the first import is over";
    // By now newer_ is being read but held at the later gate, so its refusal cannot have been
    // shown.
    EXPECT_TRUE(alerts_.empty());
    later_.open();
    settle();
    ASSERT_EQ(alerts_.size(), 1u);
    EXPECT_EQ(alerts_[0].text, std::string(SetupFile::fromNewerProgram().what()) + "\n\n파일: " + newer_.string());
    // In the order of the hand-overs: the first file was cancelled at its question, the waiting
    // one refused after its reading.
    EXPECT_EQ(finished_, (std::vector{Outcome::cancelled, Outcome::refused}));
    EXPECT_EQ(reads_, 2) << "the file handed over twice was read once";
    EXPECT_FALSE(imports_.busy());
}

// The end comes while the worker reads (and another file waits), or after the reading and before
// the main thread took it: nothing more is asked or read, and no staging folder is left; when the
// end came first, the worker removes what it staged without waiting for the main thread.
TEST_F(SetupImportsTest, AnEndDuringAnImportAsksNothingAndLeavesNoStagingFolder) {
    for (const bool whileReading : {true, false}) {
        imports_.start(file_);
        imports_.start(newer_);
        if (whileReading) {
            // Makes sure the worker is inside the reading; otherwise the end might come before the
            // reading started, which is another case.
            entered_.wait();
            ProgramEnd::begin();
            gate_.open();
            // The main queue is not turned before the check below, so the clean-up must have been
            // the worker's own doing.
            workerDone();
            EXPECT_FALSE(stagingLeft()) << "the worker removed what it staged";
        } else {
            gate_.open();
            workerDone();
            // Here the reading is finished and its result still lies in the queue, so the clean-up
            // has to happen once the queue is turned.
            ProgramEnd::begin();
        }
        queue_.runPending();
        EXPECT_TRUE(questions_.empty()) << whileReading;
        EXPECT_TRUE(alerts_.empty()) << whileReading;
        EXPECT_TRUE(finished_.empty()) << whileReading;
        EXPECT_FALSE(imports_.busy()) << whileReading;
        // Waits out whatever the turned queue gave the worker, so a reading of the waiting file
        // would be counted and a staging folder still being removed is gone.
        workerDone();
        EXPECT_EQ(reads_, 1) << whileReading << ": the waiting file was dropped";
        EXPECT_FALSE(stagingLeft()) << whileReading;
        // Both rounds use the same fixture, so the end, the count and the gates are set back for
        // the next one. The gates are closed only now that the worker is idle.
        ProgramEnd::resetForTesting();
        reads_ = 0;
        gate_.close();
        entered_.close();
    }
}

}  // namespace
