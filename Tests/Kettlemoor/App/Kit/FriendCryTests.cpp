/*
 * Checks the cries of desktop friends: the pitch of a key, the synthesised sounds, the limiter,
 * and the choice between a character's own files and a synthesised cry. The fixture gives a test
 * its own folder, a manual clock, switches to flip and fake players that record rate and volume.
 * Synthesised cries end up in made and file players in opened, which shows the way a cry took. The
 * later tests add, list and delete sound files, with links and a failing copy among them.
 */
#include "Kettlemoor/App/Kit/FriendCry.hpp"

#include <fstream>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Kit/ChimeSound.hpp"
#include "Kettlemoor/App/Kit/FakeAudioPlayer.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;
using Kind = FriendCry::Kind;
using Voice = FriendCry::Voice;

namespace {

// A temporary folder with WAV files of chosen lengths, and a FriendCry whose players are fakes
// that know the real duration of what they opened.
struct CryFixture : ::testing::Test {
    // The process id and the test name keep tests that run side by side out of each other's
    // folders.
    fs::path root = fs::temp_directory_path() / ("friendcry-" + std::to_string(::getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Lies under Characters, one of the two sound roots given to cries below; clear() deletes only
    // under those.
    fs::path sounds = root / "Characters" / "ABC" / "sounds";
    platform::ManualClock clock;
    bool criesOn = true;
    double volume = 0.5;
    bool soundsOn = true;
    bool muted = false;
    double randomValue = 0.5;
    // Returned as it stands when cries asks, so a test can change it after construction. Without a
    // folder the cry is synthesised.
    FriendCry::Source source{{Voice::Type::bark, 0}, std::nullopt};
    test::FakeAudioPlayers made;
    std::vector<test::FakeAudioPlayer*> opened;
    // Declared last since it is built from the members above. The lambdas read them at each call,
    // so a switch flipped in a test counts from the next cry on.
    FriendCry cries{{clock, [this] { return criesOn; }, [this] { return volume; }, [this] { return soundsOn; },
                     [this] { return muted; }, [this](const auto&) { return source; }, made.maker(),
                     [this](const fs::path& file) -> std::unique_ptr<desktop::AudioPlayer> {
                         // Decoding is real even though the player is fake: an unreadable file
                         // gives no player, and the length is that of the actual sound.
                         const auto pcm = desktop::decodeSoundFile(file);
                         if (!pcm) return nullptr;
                         auto p = std::make_unique<test::FakeAudioPlayer>();
                         p->file = file;
                         p->seconds = pcm->duration();
                         opened.push_back(p.get());
                         return p;
                     },
                     [this] { return randomValue; }, {root / "Packs", root / "Characters"}}};

    void SetUp() override { fs::create_directories(sounds); }
    void TearDown() override { fs::remove_all(root); }

    static void writeWav(const fs::path& file, double seconds) {
        // Silence of the given length. The sample count is cut to a whole number before it is
        // doubled, so the data cannot end in half a sample.
        const std::vector<std::uint8_t> samples(std::size_t(seconds * 22050) * 2, 0);
        const auto bytes = ChimeSound::wav(samples, 22050);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test reads it.
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    std::vector<std::string> names(const std::vector<fs::path>& files) {
        std::vector<std::string> out;
        for (const auto& f : files) out.push_back(f.filename().string());
        return out;
    }
};

}  // namespace

TEST(FriendCry, HashesWithFNV1aAndPitchesFrom520To1100) {
    // Fixed results pin the 32-bit hash; with another one the characters would change their pitch.
    EXPECT_EQ(FriendCry::hash(""), 2166136261u);
    EXPECT_EQ(FriendCry::hash("a"), 0xe40c292cu);
    EXPECT_EQ(FriendCry::hash("foobar"), 0xbf9cf968u);
    for (const char* key : {"custom", "original", "F0E1D2C3-0000-4000-8000-000000000000", "고양이"}) {
        const double p = FriendCry::pitch(key);
        EXPECT_GE(p, 520) << key;
        EXPECT_LE(p, 1100) << key;
        // The remainder is 0 to 580, so both ends of the range can occur. For "a" the hash
        // 3826002220 leaves 439, a pitch of 959.
        EXPECT_EQ(p, double(FriendCry::hash(key) % 581 + 520)) << key;
    }
}

TEST(FriendCry, SynthesisesEachKindAtItsLength) {
    struct Case {
        Voice voice;
        Kind kind;
        std::size_t samples;
    };
    // Lengths at 22050 samples a second: 4410 is 0.2 s and 5733 is 0.26 s. The dizzy meow of 0.45
    // s would need 9922.5 samples and is cut to 9922.
    const Case cases[] = {
        {{Voice::Type::chirp, 700}, Kind::normal, 4410}, {{Voice::Type::bark, 0}, Kind::normal, 5733},
        {{Voice::Type::meow, 0}, Kind::normal, 9261},    {{Voice::Type::meow, 0}, Kind::dizzy, 9922},
        {{Voice::Type::bark, 0}, Kind::sulk, 3528},      {{Voice::Type::chirp, 900}, Kind::hop, 6615},
    };
    for (const Case& c : cases) {
        const auto wav = FriendCry::make(c.voice, c.kind, 0);
        EXPECT_EQ(wav.size(), 44 + 2 * c.samples) << int(c.kind) << " " << int(c.voice.type);
        // The rate field has four bytes, but 22050 fits into the lower two.
        EXPECT_EQ(wav[24] | wav[25] << 8, 22050);
        int loudest = 0;
        // Starts behind the 44 header bytes; the cast to int16_t restores the sign before the
        // absolute value is taken.
        for (std::size_t i = 44; i < wav.size(); i += 2) loudest = std::max(loudest, std::abs(int(std::int16_t(wav[i] | wav[i + 1] << 8))));
        EXPECT_LE(loudest, 26000);
        EXPECT_GT(loudest, 15000);
    }
    // A bark is two woofs, each followed by silence: the last fifth of each half is quiet.
    const auto bark = FriendCry::make({Voice::Type::bark, 0}, Kind::normal, 0);
    // Samples 2579 and 5446 lie at nine tenths of the first and the second half, inside the two
    // silences.
    for (std::size_t j : {std::size_t(5733 * 0.45), std::size_t(5733 * 0.95)})
        EXPECT_EQ(bark[44 + 2 * j] | bark[45 + 2 * j] << 8, 0) << j;
    EXPECT_NE(FriendCry::make({Voice::Type::bark, 0}, Kind::normal, 1), bark) << "variants differ in pitch";
    EXPECT_EQ(FriendCry::make({Voice::Type::bark, 0}, Kind::normal, 3), bark) << "variants count modulo 3";
}

TEST(FriendCry, TheLimiterAllowsSixCriesASecondAndOneAtATimePerKey) {
    FriendCry::Limiter limiter;
    // Every key is new, so only the limit on the total can refuse. The six cries fall between 10.0
    // and 10.5.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(limiter.allow("k" + std::to_string(i), 10 + i * 0.1, 0.2)) << i;
    EXPECT_FALSE(limiter.allow("k6", 10.7, 0.2)) << "the seventh within a second";
    // The cry at 10.0 has just left the window. The refused one at 10.7 must not have been
    // counted, or there would still be six.
    EXPECT_TRUE(limiter.allow("k6", 11.0, 0.2)) << "a second after the first";

    FriendCry::Limiter one;
    EXPECT_TRUE(one.allow("buddy", 5, 0.5));
    EXPECT_FALSE(one.allow("buddy", 5.4, 0.5)) << "still sounding";
    // The first cry lasts from 5 to 5.5, and its end already belongs to the next.
    EXPECT_TRUE(one.allow("buddy", 5.5, 0.5));
}

TEST_F(CryFixture, SwitchesVolumeSoundsAndMuteKeepCriesQuiet) {
    struct Case {
        const char* name;
        bool criesOn;
        double volume;
        bool soundsOn, muted, preview, heard;
    };
    // A preview overrides only the switch for cries; volume 0, sounds off and mute silence it as
    // well.
    const Case cases[] = {
        {"on", true, 0.5, true, false, false, true},
        {"cries off", false, 0.5, true, false, false, false},
        {"cries off, preview", false, 0.5, true, false, true, true},
        {"volume 0, preview", false, 0, true, false, true, false},
        {"sounds off", true, 0.5, false, false, true, false},
        {"muted", true, 0.5, true, true, true, false},
    };
    for (const Case& c : cases) {
        criesOn = c.criesOn;
        volume = c.volume;
        soundsOn = c.soundsOn;
        muted = c.muted;
        std::size_t before = 0;
        // Plays are summed over all players, because a sound made earlier is reused and the number
        // of players would then stay the same.
        for (auto* p : made.players) before += p->plays.size();
        // A key of its own, and the second that passes after each case, keep the limiter from
        // being the cause of a silence.
        cries.play(Kind::normal, std::string("key-") + c.name, std::nullopt, c.preview);
        std::size_t after = 0;
        for (auto* p : made.players) after += p->plays.size();
        EXPECT_EQ(after > before, c.heard) << c.name;
        clock.advance(1);
    }
}

TEST_F(CryFixture, SynthesisedCriesPlayAtSixTenthsOfTheVolumeAndAreMadeOnce) {
    randomValue = 0.5;  // variant 1 for a normal cry
    cries.play(Kind::normal, "a");
    ASSERT_EQ(made.players.size(), 1u);
    EXPECT_EQ(made.players[0]->bytes, FriendCry::make({Voice::Type::bark, 0}, Kind::normal, 1));
    // 0.5 * 0.6 = 0.3; multiplying by one half loses no bits, so an exact comparison works.
    EXPECT_EQ(made.players[0]->plays, (std::vector<std::pair<double, double>>{{1, 0.3}}));
    clock.advance(1);
    cries.play(Kind::normal, "a");
    EXPECT_EQ(made.players.size(), 1u);
    made.players[0]->playing = true;
    clock.advance(1);
    // Another key is not held back by the first one's limit, yet it gets the same cached player.
    // That one is marked as playing, so the count stays at the two earlier plays.
    cries.play(Kind::normal, "b");
    EXPECT_EQ(made.players[0]->plays.size(), 2u) << "a sound that plays already is not restarted";
}

TEST_F(CryFixture, TheCharactersOwnFilesPlayAtTheRateOfTheKind) {
    writeWav(sounds / "one.wav", 1);
    source = {{Voice::Type::chirp, 800}, sounds};
    struct Case {
        Kind kind;
        double rate;
    };
    for (const Case& c : {Case{Kind::hop, 1.3}, Case{Kind::dizzy, 0.8}, Case{Kind::sulk, 0.75}, Case{Kind::normal, 1.0}}) {
        cries.play(c.kind, "buddy");
        ASSERT_FALSE(opened.empty());
        ASSERT_FALSE(opened[0]->plays.empty());
        // The same player serves all four kinds, so the latest play is the one to look at.
        EXPECT_NEAR(opened[0]->plays.back().first, c.rate, 1e-9) << int(c.kind);
        // A character's own file plays at the full volume set, without the factor of 0.6 for
        // synthesised cries.
        EXPECT_DOUBLE_EQ(opened[0]->plays.back().second, 0.5);
        // Outlasts the slowest play, 1 s / 0.75 = 1.33 s, so the limit of one cry at a time does
        // not refuse the next kind.
        clock.advance(2);
    }
    EXPECT_TRUE(made.players.empty()) << "nothing synthesised while files exist";
    EXPECT_EQ(opened.size(), 1u) << "the folder is opened once";
}

TEST_F(CryFixture, AcceptsOnlyShortRealSoundFilesAndOffersTheFirstTenByName) {
    // Only the first file passes, and its capital ending shows that case does not matter. The
    // others are too long, empty, wrongly named, three million bytes that are no WAV, and a link
    // to a good file.
    writeWav(sounds / "a-one-second.WAV", 1);
    writeWav(sounds / "b-four-seconds.wav", 4);
    std::ofstream(sounds / "c-empty.wav").close();
    writeWav(sounds / "d-notes.txt", 1);
    { std::ofstream big(sounds / "e-big.wav", std::ios::binary); big << std::string(3'000'000, 'x'); }
    fs::create_symlink(sounds / "a-one-second.WAV", sounds / "f-link.wav");
    EXPECT_EQ(names(cries.files(sounds)), (std::vector<std::string>{"a-one-second.WAV"}));

    for (int i = 0; i < 12; ++i) writeWav(sounds / ("g" + std::to_string(10 + i) + ".wav"), 0.1);
    const auto ten = names(cries.files(sounds));
    ASSERT_EQ(ten.size(), 10u);
    EXPECT_EQ(ten.front(), "a-one-second.WAV");
    // The file from before takes the first place, so of g10 to g21 only the nine up to g18 fit.
    EXPECT_EQ(ten.back(), "g18.wav");

    const fs::path linked = root / "Characters" / "DEF" / "sounds";
    fs::create_directories(linked.parent_path());
    fs::create_directory_symlink(sounds, linked);
    // The folder behind the link holds ten good files, so the empty list comes from the link
    // alone.
    EXPECT_TRUE(cries.files(linked).empty()) << "a sounds folder that is a link";
}

TEST_F(CryFixture, AddingCopiesAcceptedFilesUpToTen) {
    const fs::path incoming = root / "incoming";
    fs::create_directories(incoming);
    writeWav(incoming / "meow.wav", 1);
    writeWav(incoming / "long.wav", 5);
    // This folder does not exist yet; add() has to create it.
    const fs::path fresh = root / "Packs" / "pack1" / "sounds";
    // The result is the number of sounds the folder offers afterwards, not the number copied: a
    // full folder gives 10 below although nothing was added.
    EXPECT_EQ(cries.add({incoming / "meow.wav", incoming / "long.wav"}, fresh), 1u);
    EXPECT_TRUE(fs::exists(fresh / "meow.wav"));
    EXPECT_FALSE(fs::exists(fresh / "long.wav"));
    EXPECT_EQ(cries.add({fresh / "meow.wav"}, fresh), 1u) << "the same file is not copied onto itself";

    for (int i = 0; i < 10; ++i) writeWav(sounds / ("s" + std::to_string(i) + ".wav"), 0.1);
    writeWav(incoming / "eleventh.wav", 0.1);
    EXPECT_EQ(cries.add({incoming / "eleventh.wav"}, sounds), 10u);
    EXPECT_FALSE(fs::exists(sounds / "eleventh.wav"));
}

TEST_F(CryFixture, AFailedCopyLeavesTheExistingFileAsItWas) {
    // One second of sound, 44,144 bytes; the incoming file of the same name has 88,244, so the
    // size tells which of the two is in place.
    writeWav(sounds / "bark.wav", 1);
    const auto before = fs::file_size(sounds / "bark.wav");
    const fs::path incoming = root / "incoming";
    fs::create_directories(incoming);
    writeWav(incoming / "bark.wav", 2);
    // Something in the way of the copy's temporary name makes the copy fail.
    fs::create_directories(sounds / ".bark.wav.partial" / "blocker");
    EXPECT_EQ(cries.add({incoming / "bark.wav"}, sounds), 1u);
    // The copy is written under the temporary name first and takes the real name only when
    // complete, so a failure cannot damage the old file.
    EXPECT_EQ(fs::file_size(sounds / "bark.wav"), before);

    fs::remove_all(sounds / ".bark.wav.partial");
    EXPECT_EQ(cries.add({incoming / "bark.wav"}, sounds), 1u);
    EXPECT_EQ(fs::file_size(sounds / "bark.wav"), fs::file_size(incoming / "bark.wav")) << "replaced once copied";
}

TEST_F(CryFixture, AddingANewFileIsHeardAtTheNextCry) {
    source = {{Voice::Type::chirp, 800}, sounds};
    cries.play(Kind::normal, "buddy");
    EXPECT_EQ(made.players.size(), 1u) << "an empty folder chirps";
    const fs::path incoming = root / "incoming";
    fs::create_directories(incoming);
    writeWav(incoming / "own.wav", 1);
    // A folder is normally opened once and its result kept. Adding has to drop what the first cry
    // found, or the new file would stay unheard.
    cries.add({incoming / "own.wav"}, sounds);
    // Lets the first cry of this key end, so that the limiter does not refuse the second.
    clock.advance(2);
    cries.play(Kind::normal, "buddy");
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back()->plays.size(), 1u);
}

TEST_F(CryFixture, ClearingDeletesOnlyASoundsFolderUnderTheSoundRoots) {
    writeWav(sounds / "one.wav", 1);
    const fs::path elsewhere = root / "elsewhere" / "sounds";
    fs::create_directories(elsewhere);
    cries.clear(elsewhere);
    EXPECT_TRUE(fs::exists(elsewhere));
    // As text this path begins under Characters, but the dots lead out to elsewhere; the root
    // check has to work on the resolved path.
    cries.clear(root / "Characters" / "ABC" / "sounds" / ".." / ".." / ".." / "elsewhere" / "sounds");
    EXPECT_TRUE(fs::exists(elsewhere));
    // Inside a root, yet the last part of the path is not sounds; deleting it would take the whole
    // character along.
    cries.clear(root / "Characters" / "ABC");
    EXPECT_TRUE(fs::exists(sounds)) << "not a sounds folder";
    cries.clear(sounds);
    EXPECT_FALSE(fs::exists(sounds));
}

TEST_F(CryFixture, ClearingNeverFollowsALinkOnTheWayToTheSoundsFolder) {
    const fs::path outside = root / "outside";
    fs::create_directories(outside / "sounds");
    writeWav(outside / "sounds" / "keep.wav", 1);
    fs::create_directories(root / "Characters");
    // The link stands where a character's folder would be, so the path looks as if it were under
    // the root while the files lie outside.
    fs::create_directory_symlink(outside, root / "Characters" / "LINK");
    cries.clear(root / "Characters" / "LINK" / "sounds");
    EXPECT_TRUE(fs::exists(outside / "sounds" / "keep.wav")) << "a link in place of the character's folder";

    fs::create_directories(root / "Characters" / "GHI");
    fs::create_directory_symlink(outside / "sounds", root / "Characters" / "GHI" / "sounds");
    // Here the link is the last part of the path. It is removed as a link, without descending into
    // the folder it points to.
    cries.clear(root / "Characters" / "GHI" / "sounds");
    EXPECT_FALSE(fs::is_symlink(root / "Characters" / "GHI" / "sounds")) << "a link named sounds goes itself";
    EXPECT_TRUE(fs::exists(outside / "sounds" / "keep.wav"));
}

TEST(FriendCry, APackIdBecomesAFolderNameOnlyWhenItIsOnePlainName) {
    for (const char* good : {"pack1", "com.example.fox", "Fox_2-b"}) EXPECT_TRUE(FriendCry::safeFolderName(good)) << good;
    using namespace std::string_view_literals;
    // The sv literals keep the full length: as a plain C string the last name would end at its
    // zero byte and pass as x. The others are empty, name a folder by dots or contain a separator,
    // so they would not give one folder directly under the root.
    for (std::string_view bad : {""sv, "."sv, ".."sv, "../x"sv, "a/b"sv, "a\\b"sv, "x\0y"sv})
        EXPECT_FALSE(FriendCry::safeFolderName(bad)) << bad;
}
