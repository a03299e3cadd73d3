/*
 * Drives ChatGPTCharacterClient end to end against a shell script that plays the codex program,
 * and checks its text-reading functions directly. FakeCodex writes the script, a login text and a
 * plan into a folder; the client then runs the script as a child process, and the tests read back
 * from the log folder what each run was given. Expected failures are compared by their user-facing
 * Korean text, so rewording a message in the client means changing it here too. The last two tests
 * leave the script out and cover the JPEG encoding of photos and the lookup of the style picture.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QImage>

#include "FakePrograms.hpp"
#include "Kettlemoor/AIDraw/AICharacter.hpp"
#include "Kettlemoor/AIDraw/ChatGPTCharacterClient.hpp"
#include "Kettlemoor/Sprite/Looks/PreviewBoard.hpp"
#include "Support/ScopedVariable.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;
using Client = ChatGPTCharacterClient;
using Status = Client::Status;
using S = CustomSlot;

namespace {

// The client's limit message is this prefix plus a sentence on when to retry, so the tests append
// either the named time or the general wording.
const std::string usageLimitPrefix = "ChatGPT 사용 한도에 도달했어요. ";
const std::string planText = "지금 ChatGPT 요금제에서는 그림 만들기를 쓸 수 없어요.";

// Makes an opaque picture by stepping over four bytes per pixel and setting red and alpha, which
// leaves green and blue as blank() made them. The result of blank() is dereferenced unchecked, so
// pass sizes it accepts.
tessel::RGBAImage picture(int width, int height, std::uint8_t red) {
    auto image = *tessel::RGBAImage::blank(width, height);
    for (std::size_t i = 0; i < image.bytes.size(); i += 4) {
        image.bytes[i] = red;
        image.bytes[i + 3] = 255;
    }
    return image;
}

// Bytes that Qt cannot decode give a null QImage, so a missing photo shows up in the tests as a
// wrong size, not as a crash.
QImage decoded(const std::string& bytes) {
    return QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
}

// A Codex stand-in. "login status" prints `login`. "exec" appends its arguments, working folder,
// folder mode and environment to log/calls, copies its input and attached photo into log/, then
// acts as the next line of the `plan` file says: "draw" copies the fixture PNG to the path the
// instruction names, "nothing" ends without a picture, anything else is printed and the run
// fails. Every line after the plan's last repeats it.
class FakeCodex {
public:
    // The log folder has to exist before the first exec, because the script redirects into it
    // without creating it. The login text is fixed per object, so a test of another login state
    // needs another FakeCodex.
    explicit FakeCodex(const std::string& login = "Logged in using ChatGPT") {
        fs::create_directories(log());
        writePNG(picture(48, 32, 200), fakes_.folder() / "drawn.png");
        test::writeFile(fakes_.folder() / "login", login + "\n");
        plan({"draw"});
        // The script finds its files through its own folder, since the client starts it in a work
        // folder of its own. The login branch exits before the counter, so count holds exec runs
        // alone. With the plan "draw, nothing", run 1 draws, run 2 makes nothing, and run 3 finds
        // no third line and falls back to the last one, "nothing". The output path is cut from the
        // instruction on standard input, so the wording of that sentence must match the client's
        // exactly.
        path_ = fakes_.script("codex", R"sh(here=$(dirname "$0")
if [ "$1" = login ]; then cat "$here/login"; exit 0; fi
n=$(($(cat "$here/log/count" 2>/dev/null || echo 0) + 1))
echo $n > "$here/log/count"
{ echo "call $n"; for a in "$@"; do echo "arg $a"; done; echo "pwd $PWD"; echo "mode $(stat -c %a .)"; env | sort; } >> "$here/log/calls"
cat > "$here/log/input-$n"
for f in photo-*.jpg; do cp "$f" "$here/log/$n-$f"; done
step=$(sed -n "${n}p" "$here/plan"); [ -n "$step" ] || step=$(tail -n 1 "$here/plan")
out=$(sed -n 's/^Save exactly one final PNG to this path: //p' "$here/log/input-$n")
case "$step" in
  draw) cp "$here/drawn.png" "$out" ;;
  nothing) ;;
  sleep) sleep 30 ;;
  *) echo "$step"; exit 1 ;;
esac
)sh");
        // Lies beside the script, which is why tests can name it through path().parent_path().
        style_ = fakes_.folder() / "style-ref.png";
        writePNG(picture(8, 8, 10), style_);
    }

    void plan(const std::vector<std::string>& steps) const {
        std::string text;
        for (const auto& step : steps) text += step + "\n";
        test::writeFile(fakes_.folder() / "plan", text);
    }

    // The program path is given outright, so no search takes place. PATH is still needed, as the
    // script calls cat, sed, cp and others. Both time limits are 5, well short of the script's
    // 30-second sleep step.
    Client client() const { return {path_.string(), {{"PATH", "/usr/bin:/bin"}, {"HOME", "/nonexistent"}}, 5, 5, style_}; }
    fs::path log() const { return fakes_.folder() / "log"; }
    // The count file first appears with the first exec, so an empty read means that no drawing was
    // started.
    int calls() const {
        const auto count = test::readFile(log() / "count");
        return count.empty() ? 0 : std::stoi(count);
    }
    std::string callLog() const { return test::readFile(log() / "calls"); }
    std::string input(int call) const { return test::readFile(log() / ("input-" + std::to_string(call))); }
    // Reads the copy the script kept, because the client's own work folder is gone by the time a
    // test looks. Calls count from 1.
    QImage sentPhoto(int call, S slot) const {
        return decoded(test::readFile(log() / (std::to_string(call) + "-photo-" + std::string(rawValue(slot)) + ".jpg")));
    }
    const fs::path& path() const { return path_; }

private:
    test::FakePrograms fakes_;
    fs::path path_, style_;
};

// Turns the outcome into text so that a table can compare it. A draw that succeeds gives a marker
// that matches no expected message, and an exception of a type other than ArtFailure passes
// through to the test.
std::string drawFailure(const Client& client, const Client::Photos& photos, bool real) {
    try {
        client.draw(photos, real, {});
    } catch (const tessel::ArtFailure& failure) {
        return failure.what();
    }
    return "(no failure)";
}

}  // namespace

// Matching ignores case, and a mention of an API key outranks "not logged in": the text with both
// gives apiKey. Text that fits no pattern, the empty one included, is unknown and not signed out.
TEST(ChatGPTCharacterClient, ParseLoginReadsTheLoginState) {
    struct Case { const char* output; Status expected; };
    const Case cases[] = {
        {"Logged in using ChatGPT\n", Status::ready("/bin/codex")},
        {"LOGGED IN USING CHATGPT", Status::ready("/bin/codex")},
        {"Logged in using an API key - sk-proj-***", Status::apiKey()},
        {"logged in with api-key", Status::apiKey()},
        {"Not logged in", Status::notLoggedIn()},
        {"You are signed out.", Status::notLoggedIn()},
        {"Not logged in. Set an API key or log in.", Status::apiKey()},
        {"", Status::unknown()},
        {"codex: command failed", Status::unknown()},
    };
    for (const auto& c : cases) EXPECT_EQ(Client::parseLogin(c.output, "/bin/codex"), c.expected) << c.output;
}

TEST(ChatGPTCharacterClient, StatusRunsTheLoginCheck) {
    struct Case { const char* name; std::string login; Status::Kind expected; };
    const Case cases[] = {
        {"ready", "Logged in using ChatGPT", Status::Kind::ready},
        {"signed out", "Not logged in", Status::Kind::notLoggedIn},
    };
    for (const auto& c : cases) {
        const FakeCodex codex(c.login);
        EXPECT_EQ(codex.client().status().kind(), c.expected) << c.name;
    }
    // The table compares kinds alone; this check also covers the program path that a ready status
    // carries.
    const FakeCodex codex;
    EXPECT_EQ(codex.client().status(), Status::ready(codex.path().string()));

    // A second folder keeps this script, also named codex, from overwriting the first one.
    test::FakePrograms fakes;
    auto slow = codex.client();
    slow.codex = fakes.script("codex", "sleep 30\n").string();
    // The program exists but cannot answer within 0.2 seconds, so the state is unknown and not
    // notInstalled.
    slow.loginTimeout = 0.2;
    EXPECT_EQ(slow.status(), Status::unknown());
}

TEST(ChatGPTCharacterClient, FindsCodexOnlyWhereItIsLookedFor) {
    // The checks below that expect no path can hold only where these folders have no codex, so
    // such a machine skips the test instead of failing it.
    for (const char* folder : {"/usr/local/bin", "/usr/bin", "/bin"})
        if (fs::exists(fs::path(folder) / "codex")) GTEST_SKIP() << "Codex is installed";
    const test::FakePrograms fakes;
    const auto home = fakes.folder() / "home";
    fs::create_directories(home / ".local/bin");
    // copy_file carries the permission bits over, so the copy can be run like its source.
    fs::copy_file(fakes.script("codex", "echo Logged in using ChatGPT\n"), home / ".local/bin/codex");
    const auto blocked = fakes.folder() / "not-runnable";
    test::writeFile(blocked, "#!/bin/sh\n");

    Client client{std::nullopt, {{"HOME", home.string()}}, 5, 5, {}};
    EXPECT_EQ(client.codexPath(), (home / ".local/bin/codex").string());
    // HOME still leads to a runnable codex here, yet none is reported: a path set explicitly is
    // final, and the search is not a fallback for it.
    client.codex = blocked.string();
    EXPECT_EQ(client.codexPath(), std::nullopt);
    EXPECT_EQ(client.status(), Status::notInstalled());
    client.codex = (fakes.folder() / "home").string();  // a folder is no program
    EXPECT_EQ(client.codexPath(), std::nullopt);
    client.codex = std::nullopt;
    // HOME is now the folder that holds the codex script directly. It is still not found, because
    // the search looks in .local/bin below HOME and not in HOME itself.
    client.environment = {{"HOME", blocked.parent_path().string()}};
    EXPECT_EQ(client.codexPath(), std::nullopt);
}

// PATH is built from the folder of the link, the folder of the file it resolves to,
// /usr/local/bin, and then the caller's PATH.
TEST(ChatGPTCharacterClient, ChildEnvironmentIsTheAllowListWithPathLedByCodex) {
    const test::FakePrograms fakes;
    const auto real = fakes.script("codex-real", "");
    fs::create_directories(fakes.folder() / "bin");
    fs::create_symlink(real, fakes.folder() / "bin" / "codex");
    const std::string link = (fakes.folder() / "bin" / "codex").string();
    // The second entry is canonical because it comes from resolving the link, which also resolves
    // any links in the path of the temporary folder. The first entry keeps the path as it was
    // given.
    const std::string tail = ":" + fs::canonical(fakes.folder()).string() + ":/usr/local/bin:";

    Client client{std::nullopt,
                  {{"OPENAI_API_KEY", "sk"}, {"NODE_OPTIONS", "--require x"}, {"CODEX_API_KEY", "k"},
                   {"HOME", "/home/u"}, {"PATH", "/usr/bin"}, {"CODEX_HOME", "/home/u/.codex"},
                   {"TESSEL_BRIDGE_TOKEN", "t"}, {"AWS_SECRET_ACCESS_KEY", "a"}},
                  15, 180, {}};
    // Comparing the whole map catches a name that slips through as well as one that is lost; the
    // API keys, NODE_OPTIONS and the token must all be gone.
    EXPECT_EQ(client.childEnvironment(link),
              (Client::Environment{{"HOME", "/home/u"},
                                   {"CODEX_HOME", "/home/u/.codex"},
                                   {"PATH", (fakes.folder() / "bin").string() + tail + "/usr/bin"}}));
    // Without a PATH to pass on, a fixed list of system folders takes its place at the end.
    client.environment = {};
    EXPECT_EQ(client.childEnvironment(link).at("PATH"),
              (fakes.folder() / "bin").string() + tail + "/usr/bin:/bin:/usr/sbin:/sbin");
}

// Pixel mode redraws the rest slot too, although the caller supplied its picture. One photo
// therefore leads to three runs and three results.
TEST(ChatGPTCharacterClient, PixelModeDrawsEverySlotWithTheStyleGuide) {
    const FakeCodex codex;
    auto client = codex.client();
    // Put into the client's own environment so that the search of the logged child environment
    // below proves it was dropped.
    client.environment["OPENAI_API_KEY"] = "sk-secret";
    std::vector<std::pair<int, int>> progress;
    const auto drawn = client.draw({{S::rest, picture(600, 300, 90)}}, false,
                                   [&](int i, int n) { progress.emplace_back(i, n); });

    // Progress counts from 1 and names the total each time.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    ASSERT_EQ(drawn.size(), 3u);
    for (const auto& [slot, image] : drawn) {
        EXPECT_EQ(std::make_pair(image.width, image.height), std::make_pair(48, 32)) << rawValue(slot);
    }
    // Every slot is drawn from the rest picture, sent at most 512 pixels wide.
    const S order[] = {S::rest, S::normal, S::busy};
    for (int call = 1; call <= 3; ++call) {
        const auto sent = codex.sentPhoto(call, order[call - 1]);
        // 600x300 shrinks to a width of 512, and the height follows in proportion: 300 * 512 / 600
        // = 256.
        EXPECT_EQ(sent.size(), QSize(512, 256)) << call;
        EXPECT_TRUE(codex.input(call).starts_with("Use $imagegen exactly once")) << call;
    }
    const auto log = codex.callLog();
    // The style guide has to come before the photo, because the pixel instruction refers to it as
    // the FIRST image.
    EXPECT_NE(log.find("arg --image\narg " + (codex.path().parent_path() / "style-ref.png").string() + "\narg --image\narg "),
              std::string::npos);
    // The work folder holds the user's photo, so its mode gives access to the owner alone.
    EXPECT_NE(log.find("mode 700\n"), std::string::npos);
    EXPECT_EQ(log.find("OPENAI_API_KEY"), std::string::npos);
    // Each work folder is gone once its picture is back.
    for (std::size_t at = log.find("pwd "); at != std::string::npos; at = log.find("pwd ", at + 1)) {
        // Skips the four characters of "pwd " and reads up to the line end, which leaves the bare
        // folder path.
        const auto folder = log.substr(at + 4, log.find('\n', at) - at - 4);
        EXPECT_TRUE(fs::path(folder).filename().string().starts_with("marlo-chatgpt-")) << folder;
        EXPECT_FALSE(fs::exists(folder)) << folder;
    }
}

TEST(ChatGPTCharacterClient, TheInstructionNamesTheOutputAndEndsWithoutALineFeed) {
    // Pinned in full, so any change to the prompt shows here. The "Save exactly one final PNG to
    // this path: " sentence is also what the script in FakeCodex searches for; if it changes in
    // one place alone, the script gets an empty path and draws nothing.
    const std::string expected =
        "Use $imagegen exactly once through Codex's built-in image generation capability.\n"
        "Pass the attached image into that one call. Pass the text between BEGIN PROMPT and END PROMPT through unchanged\n"
        "as the image prompt. Square 1:1 image.\n"
        "\n"
        "BEGIN PROMPT\n"
        "The subject of the attached image again, the very same individual: keep its exact species or breed, face, fur "
        "or hair colour, markings, body shape and clothes, and keep the image's own style (a photo stays a photo, an "
        "illustration stays in that same drawing style). Natural colours, sharp, clean, high detail, soft even light. "
        "Full body with a small margin, side view facing right. Pose: walking to the right, one front leg forward (a "
        "person: walking, one foot forward). Exactly one subject, centred, on a plain flat light grey (#E8E8E8) "
        "background. No other animals or people, no objects, no furniture, no text, no watermark, no border, no ground "
        "shadow.\n"
        "END PROMPT\n"
        "\n"
        "Use only the signed-in ChatGPT subscription. Never use OPENAI_API_KEY, the Images API or any other provider.\n"
        "Save exactly one final PNG to this path: /w/out-normal.png\n"
        "Do not create or change any other file. Your final response must contain only the saved path.";
    EXPECT_EQ(Client::realInstruction(S::normal, "/w/out-normal.png"), expected);
    // Pixel mode attaches two images, so its text differs from the photo text above; fragments are
    // checked here, not the whole. At about 32 image pixels per art pixel, a figure 17 tall and 26
    // wide covers about 544 by 832.
    const auto pixel = Client::instruction(S::busy, "/w/out-busy.png");
    EXPECT_NE(pixel.find("Square 1:1 image.\n\nBEGIN PROMPT\nThe FIRST image is a style guide only"), std::string::npos);
    EXPECT_NE(pixel.find("Pose: running fast to the right, body stretched low (a pet: ears flying back, tongue out). "
                         "The character is about 17 art pixels tall and at most 26 wide. Draw every art pixel as one "
                         "same-size square block of about 32x32 image pixels"),
              std::string::npos);
    EXPECT_NE(pixel.find("no ground, no other objects.\nEND PROMPT\n"), std::string::npos);
}

TEST(ChatGPTCharacterClient, PhotoModeDrawsOnlyTheEmptySlotsFromTheirStandIn) {
    const FakeCodex codex;
    // The two photos have swapped proportions so that the size of the sent picture tells which one
    // was used. Normal is the one empty slot, and it borrows from busy, not from rest. 50x100 is
    // under the width limit and goes out unscaled.
    const auto drawn = codex.client().draw({{S::rest, picture(100, 50, 1)}, {S::busy, picture(50, 100, 2)}}, true, {});
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_TRUE(drawn.contains(S::normal));
    EXPECT_EQ(codex.calls(), 1);
    EXPECT_EQ(codex.sentPhoto(1, S::normal).size(), QSize(50, 100));  // busy's picture
    EXPECT_EQ(codex.callLog().find("style-ref.png"), std::string::npos);
    EXPECT_TRUE(codex.input(1).find("Pass the attached image into that one call.") != std::string::npos);

    // With all three slots filled, photo mode has nothing left to draw, and that is reported as a
    // failure instead of an empty result.
    const auto full = Client::Photos{{S::rest, picture(4, 4, 1)}, {S::normal, picture(4, 4, 1)}, {S::busy, picture(4, 4, 1)}};
    EXPECT_EQ(drawFailure(codex.client(), full, true), Client::noPicture());
}

// A limit or a lost login ends the drawing at once, since later slots would meet the same answer,
// while a run without a picture moves on to the next slot. Pictures already drawn are returned and
// the failure is dropped; it is thrown only when there are none.
TEST(ChatGPTCharacterClient, SlotFailuresKeepWhatWasDrawn) {
    struct Case {
        const char* name;
        std::vector<std::string> plan;
        std::size_t drawn;
        int calls;
        std::string failure;
    };
    const std::string limit = "You've hit your usage limit. Try again at Friday.";
    // The calls column tells stopping from going on. {"draw", limit} gives one picture in 2 runs,
    // so the third slot was never tried; {"nothing"} repeats for all three slots, so 3 runs end in
    // noPicture.
    const Case cases[] = {
        {"a limit on the second slot", {"draw", limit}, 1, 2, ""},
        {"a limit on the first slot ends the drawing", {limit}, 0, 1, usageLimitPrefix + "Friday 이후에 다시 시도해 주세요."},
        {"no picture goes on to the next slot", {"nothing", "nothing", "draw"}, 1, 3, ""},
        {"no picture at all", {"nothing"}, 0, 3, Client::noPicture()},
        {"an unknown failure is no picture", {"something broke"}, 0, 3, Client::noPicture()},
        {"signed out while drawing", {"draw", "error: 401 Unauthorized"}, 1, 2, ""},
    };
    for (const auto& c : cases) {
        const FakeCodex codex;
        codex.plan(c.plan);
        const auto photos = Client::Photos{{S::normal, picture(20, 20, 5)}};
        // A draw with no pictures throws, so these cases compare the message; the others must
        // return normally, and their empty failure text is not used.
        if (c.drawn == 0) {
            EXPECT_EQ(drawFailure(codex.client(), photos, false), c.failure) << c.name;
        } else {
            EXPECT_EQ(codex.client().draw(photos, false, {}).size(), c.drawn) << c.name;
        }
        EXPECT_EQ(codex.calls(), c.calls) << c.name;
    }
}

TEST(ChatGPTCharacterClient, DrawRefusesBeforeRunningCodex) {
    const FakeCodex ready;
    const FakeCodex signedOut("Not logged in");
    const FakeCodex apiKey("Logged in using an API key");
    // Points at a path that does not exist. As an explicit path is not replaced by a search, this
    // gives notInstalled on any machine.
    auto missing = ready.client();
    missing.codex = (ready.path().parent_path() / "nowhere").string();
    auto noStyle = ready.client();
    noStyle.styleReference = ready.path().parent_path() / "gone.png";
    const auto one = Client::Photos{{S::normal, picture(4, 4, 1)}};
    struct Case { const char* name; Client client; Client::Photos photos; std::string failure; };
    const Case cases[] = {
        {"no pictures", ready.client(), {}, "그림을 한 장 이상 넣어 주세요."},
        {"no program", missing, one, *Status::notInstalled().note()},
        {"signed out", signedOut.client(), one, *Status::notLoggedIn().note()},
        {"an API key login", apiKey.client(), one, *Status::apiKey().note()},
        {"no style guide", noStyle, one, "스타일 기준 그림을 찾지 못했어요. 앱을 다시 설치해 주세요."},
    };
    for (const auto& c : cases) EXPECT_EQ(drawFailure(c.client, c.photos, false), c.failure) << c.name;
    // This counter belongs to the script behind "no pictures" and "no style guide". It counts exec
    // runs alone, so a login check may have happened without changing it.
    EXPECT_EQ(ready.calls(), 0);
}

TEST(ChatGPTCharacterClient, ASlowPictureTimesOutAndCancellingStops) {
    const FakeCodex codex;
    codex.plan({"sleep"});
    auto client = codex.client();
    // Shortens the drawing limit alone; the login check keeps its 5 seconds, so a slow start of
    // the script there does not upset the test.
    client.timeout = 0.3;
    const auto one = Client::Photos{{S::normal, picture(4, 4, 1)}};
    EXPECT_EQ(drawFailure(client, one, false), "ChatGPT가 너무 오래 걸려요. 잠시 뒤 다시 해 주세요.");
    // A timeout ends the whole drawing: one run, although three slots were waiting.
    EXPECT_EQ(codex.calls(), 1);

    codex.plan({"draw"});
    std::stop_source stop;
    // The stop is requested from the progress callback at 2 of 3. Cancelling throws Cancelled and
    // gives up the pictures drawn so far, unlike a limit, which returns them.
    EXPECT_THROW(codex.client().draw(one, false, [&](int i, int) { if (i == 2) stop.request_stop(); }, stop.get_token()),
                 AICharacterClient::Cancelled);
    // The counter still holds the timed-out run, so 1 + 2 means that the cancelled drawing started
    // two runs and never the third.
    EXPECT_EQ(codex.calls(), 1 + 2);
}

// The usage limit is tested before the login, so output naming both gives the limit message. The
// plan message needs the image tool and the refusal on one line, which is why "image gen" and "not
// available" split by a line feed give nothing. Unrecognized output yields nullopt, which draw()
// reports as noPicture.
TEST(ChatGPTCharacterClient, FailureNamesWhatCodexSaid) {
    struct Case { const char* output; std::optional<std::string> message; };
    const std::string notLoggedIn = *Status::notLoggedIn().note();
    const Case cases[] = {
        {"ERROR: You've hit your usage limit.", usageLimitPrefix + "한도가 풀린 뒤 다시 시도해 주세요."},
        {"usage limit reached; 401 Unauthorized", usageLimitPrefix + "한도가 풀린 뒤 다시 시도해 주세요."},
        {"Usage Limit. Try again after next Tuesday.", usageLimitPrefix + "next Tuesday 이후에 다시 시도해 주세요."},
        {"error: 401 Unauthorized", notLoggedIn},
        {"Please log in first", notLoggedIn},
        {"the image_gen tool is not enabled for this account", planText},
        {"ImageGeneration is unavailable", std::nullopt},
        {"image generation: not supported here", planText},
        {"image gen\nnot available", std::nullopt},
        {"Free plan accounts cannot create an image", planText},
        {"stream disconnected", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = Client::failure(c.output);
        // Reduces the failure to its text, keeping "no failure" distinct from a failure with an
        // empty message.
        EXPECT_EQ(got ? std::optional<std::string>(got->what()) : std::nullopt, c.message) << c.output;
    }
}

// The time is rewritten for display, so the table checks fragments and not the full string: the
// year and the ordinal ending must be gone. Text that does not parse as a date, such as "Friday
// 9th", is kept as written. A time without a date must not gain a month, in English or Korean
// spelling.
TEST(ChatGPTCharacterClient, RetryTimeReadsTheDateCodexNames) {
    struct Case { const char* output; std::vector<std::string> parts; std::vector<std::string> absent; };
    const Case cases[] = {
        {"usage limit. Try again at Mar 7th, 2026 3:05 PM.", {"3:05", "7"}, {"2026", "th", "Mar 7th"}},
        {"usage limit. try again at Mar 7, 2026, 3:05 PM", {"3:05", "7"}, {"2026"}},
        {"usage limit. Try again at Mar 21st 11:40 AM\n", {"11:40", "21"}, {"st"}},
        {"usage limit. Try again after 3:05 PM", {"3:05"}, {"Mar", "3월"}},
        {"Try again at Friday 9th\"", {"Friday 9th"}, {}},
    };
    for (const auto& c : cases) {
        const auto got = Client::retryTime(c.output);
        ASSERT_TRUE(got) << c.output;
        for (const auto& part : c.parts) EXPECT_NE(got->find(part), std::string::npos) << c.output << " -> " << *got;
        for (const auto& part : c.absent) EXPECT_EQ(got->find(part), std::string::npos) << c.output << " -> " << *got;
    }
    // Without a "try again" phrase there is no time to name, and failure() then uses its general
    // wording.
    EXPECT_EQ(Client::retryTime("usage limit reached"), std::nullopt);
}

TEST(AICharacterClient, JpegIsSmallAndFlatOverWhite) {
    auto image = picture(1000, 400, 255);
    // Zeroes all four bytes, which makes the left half transparent black. Merely dropping the
    // alpha channel would turn it black, so the white expected below proves real blending.
    for (int x = 0; x < 500; ++x) {
        for (int y = 0; y < 400; ++y) std::fill_n(image.bytes.begin() + (y * 1000 + x) * 4, 4, 0);  // clear left half
    }
    const auto bytes = AICharacterClient::jpeg(image, 512);
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->starts_with("\xFF\xD8"));
    const auto sent = decoded(*bytes);
    // 400 * 512 / 1000 is 204.8, which rounds to 205.
    EXPECT_EQ(sent.size(), QSize(512, 205));
    EXPECT_FALSE(sent.hasAlphaChannel());
    // The cleared half now spans columns 0 to 255, so x = 50 lies in it and x = 450 in the red
    // half. The bounds leave room for JPEG loss.
    EXPECT_GT(qGray(sent.pixel(50, 100)), 245);  // transparent became white
    EXPECT_GT(qRed(sent.pixel(450, 100)), 240);
    EXPECT_LT(qGreen(sent.pixel(450, 100)), 15);
    EXPECT_EQ(AICharacterClient::jpeg(tessel::RGBAImage{}, 512), std::nullopt);
}

TEST(ChatGPTCharacterClient, TheStyleGuideComesOnlyFromTheInstalledResources) {
    const test::FakePrograms folders;
    const fs::path installed = folders.folder() / "installed";
    const fs::path here = folders.folder() / "here";
    fs::create_directories(installed);
    fs::create_directories(here / "Resources");
    test::writeFile(here / "Resources" / "style-ref.png", "not ours");
    // The current folder belongs to the whole process, so it is saved here and put back at the
    // end. The checks in between use EXPECT because a failing ASSERT would return before that.
    const fs::path previous = fs::current_path();
    const testsupport::ScopedVariable resources("KETTLEMOOR_RESOURCES", installed.c_str());
    fs::current_path(here);

    EXPECT_EQ(Client::bundledStyleReference(), std::nullopt) << "a picture in the current folder is not taken";
    // The same call now succeeds, so the earlier miss must not be remembered between calls.
    test::writeFile(installed / "style-ref.png", "ours");
    EXPECT_EQ(Client::bundledStyleReference(), installed / "style-ref.png");

    fs::current_path(previous);
}
