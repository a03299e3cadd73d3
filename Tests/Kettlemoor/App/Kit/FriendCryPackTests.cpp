// The cries of pack characters over the real catalogue: packs read from their folders as at the
// start, their sounds in the user's Packs folder of a data folder of the test's own.
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

#include "Kettlemoor/App/Kit/ChimeSound.hpp"
#include "Kettlemoor/App/Kit/FakeAudioPlayer.hpp"
#include "Kettlemoor/App/Kit/FriendCry.hpp"
#include "Kettlemoor/Sprite/Custom/CharacterFolders.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/Sprite/Packs/PackFolders.hpp"
#include "Support/ScopedVariable.hpp"
#include "Support/TempFolder.hpp"

using namespace kettlemoor;
namespace fs = std::filesystem;

namespace {

void writeWav(const fs::path& file, double seconds) {
    fs::create_directories(file.parent_path());
    const std::vector<std::uint8_t> samples(std::size_t(seconds * 22050) * 2, 0);
    const auto bytes = ChimeSound::wav(samples, 22050);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace

// The catalogue as the start leaves it: the built-in characters, then a shipped pack and the
// user's own, each read from its folder; put back as it was afterwards.
struct PackCries : ::testing::Test {
    std::vector<AnimatedCharacterPtr> kept = OriginalCatalog::all();
    testsupport::TempFolder data{"bw-packcry"};
    testsupport::ScopedVariable dataHome{"XDG_DATA_HOME", data.path().c_str()};
    testsupport::TempFolder shipped{"bw-packcry-shipped"};
    fs::path userPacks = CharacterFolders::packs();
    platform::ManualClock clock;
    ::test::FakeAudioPlayers made;
    std::vector<::test::FakeAudioPlayer*> opened;

    void SetUp() override {
        kettlemoor::test::writePack(shipped.path(), "pack-shipped", 1, false, kettlemoor::test::packPoses);
        kettlemoor::test::writePack(userPacks, "pack-own", 1, false, kettlemoor::test::packPoses);
        for (const auto& pack : CharacterPack::loadAllIn({shipped.path(), userPacks})) OriginalCatalog::add(pack);
    }
    ~PackCries() override { OriginalCatalog::replace(kept); }

    FriendCry cries() {
        return FriendCry({clock, [] { return true; }, [] { return 1.0; }, [] { return true; }, [] { return false; },
                          FriendCry::systemSource, made.maker(),
                          [this](const fs::path& file) -> std::unique_ptr<desktop::AudioPlayer> {
                              const auto pcm = desktop::decodeSoundFile(file);
                              if (!pcm) return nullptr;
                              auto p = std::make_unique<::test::FakeAudioPlayer>();
                              p->file = file;
                              p->seconds = pcm->duration();
                              opened.push_back(p.get());
                              return p;
                          },
                          [] { return 0.5; }, {userPacks, CharacterFolders::characters()}});
    }
};

TEST_F(PackCries, APackCharacterCriesWithItsOwnSoundsAndOtherCharactersChirp) {
    const std::string builtIn = kept.front()->id();
    struct Case {
        std::string id;
        bool pack;                         // a pack of the catalogue
        std::optional<std::string> sound;  // put into the Packs folder under the id
        std::optional<std::string> heard;  // the file that plays; none: a chirp
    };
    const Case cases[] = {
        {"pack-own", true, "meow.wav", "meow.wav"},
        // A shipped pack's own cries live in the user's Packs folder too.
        {"pack-shipped", true, "purr.wav", "purr.wav"},
        {"pack-own", true, std::nullopt, std::nullopt},
        {builtIn, false, "meow.wav", std::nullopt},
        // Not in the catalogue: its folder on disk is not looked at.
        {"pack-gone", false, "meow.wav", std::nullopt},
    };
    for (const auto& c : cases) {
        fs::remove_all(userPacks / c.id / "sounds");
        if (c.sound) writeWav(userPacks / c.id / "sounds" / *c.sound, 0.5);
        made.players.clear();
        opened.clear();
        const auto folder = FriendCry::packFolder(c.id);
        EXPECT_EQ(folder.has_value(), c.pack) << c.id;
        if (folder) {
            EXPECT_EQ(*folder, userPacks / c.id / "sounds") << c.id;
        }

        FriendCry cry = cries();
        cry.play(FriendCry::Kind::normal, "clone", c.id);
        if (c.heard) {
            ASSERT_EQ(opened.size(), 1u) << c.id;
            EXPECT_EQ(opened[0]->file.filename(), *c.heard) << c.id;
            EXPECT_EQ(opened[0]->plays.size(), 1u) << c.id;
            EXPECT_TRUE(made.players.empty()) << c.id;
        } else {
            EXPECT_TRUE(opened.empty()) << c.id;
            ASSERT_EQ(made.players.size(), 1u) << c.id;
            EXPECT_EQ(made.players[0]->plays.size(), 1u) << c.id;
        }
    }
}
