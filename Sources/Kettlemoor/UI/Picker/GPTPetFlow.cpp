/*
 * Imports pets through a worker thread and exports characters as pet folders on the calling
 * thread. An import goes from add to the pool, where GPTPet reads it and makes a pack, then over
 * the main queue into landed, which either tells the failure or puts the pack in the catalogue and
 * drops the pictures kept under its id. save and install share one shape: replaceOK asks before an
 * existing pet is replaced, exportPet writes, and an exception becomes an alert. Questions and
 * alerts go through dialogs_.
 */
#include "Kettlemoor/UI/Picker/GPTPetFlow.hpp"

#include <exception>
#include <system_error>
#include <utility>

#include <QString>
#include <QUrl>

#include "Kettlemoor/Services/Apps/AppOpener.hpp"
#include "Kettlemoor/Sprite/Packs/CharacterPack.hpp"
#include "Kettlemoor/Sprite/Packs/OriginalCatalog.hpp"
#include "Kettlemoor/UI/Picker/CharacterPreviewView.hpp"
#include "Kettlemoor/UI/Picker/PresetThumbs.hpp"
#include "Platform/MainQueue.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace fs = std::filesystem;
using tessel::L;

namespace {

std::string fileURL(const fs::path& path) {
    return QUrl::fromLocalFile(QString::fromStdString(path.string())).toString(QUrl::FullyEncoded).toStdString();
}

}  // namespace

GPTPetFlow::GPTPetFlow(PetSheetDialogs dialogs, fs::path packsFolder, fs::path codexPets, AppOpener& opener,
                       platform::WorkerPool& pool, platform::MainQueue& queue)
    : dialogs_(std::move(dialogs)),
      packsFolder_(std::move(packsFolder)),
      codexPets_(std::move(codexPets)),
      opener_(&opener),
      pool_(&pool),
      queue_(&queue) {}

GPTPetFlow::GPTPetFlow()
    : GPTPetFlow(PetSheetDialogs::standard(), CharacterPack::userPacks(), GPTPet::codexPets(), AppOpener::shared(),
                 platform::WorkerPool::shared(), platform::MainQueue::shared()) {}

void GPTPetFlow::add(const fs::path& path, Done done) const {
    // The task carries its own copy of the flow, so the import can finish after the caller's flow
    // is gone. The copy still points at the same opener, pool and queue, which must outlive it.
    pool_->run([flow = *this, path, done = std::move(done)]() mutable {
        std::shared_ptr<const CharacterPack> pack;
        std::string failure;
        try {
            pack = GPTPet::importPack(GPTPet::read(path), flow.packsFolder_);
        } catch (const std::exception& error) {
            // The message crosses to the main queue as text; a null pack is what marks the failure
            // there.
            failure = error.what();
        }
        flow.queue_->post([flow, pack = std::move(pack), failure = std::move(failure), done = std::move(done)] {
            done(flow.landed(pack, failure));
        });
    });
}

// Touches PresetThumbs, which is for the main thread only, so it must run from the queue and not
// from the worker.
std::optional<std::string> GPTPetFlow::landed(const std::shared_ptr<const CharacterPack>& pack,
                                              const std::string& failure) const {
    if (!pack) {
        dialogs_.inform(L("ChatGPT 펫을 가져오지 못했어요"), failure);
        return std::nullopt;
    }
    const std::string id = pack->id();
    OriginalCatalog::put(pack);
    // A pet imported again under its id brings new art; the picker and the preview must not
    // show the old.
    PresetThumbs::forget(id);
    PreviewCache::forget(id);
    return id;
}

void GPTPetFlow::addDropped(const DroppedFile::Taken& taken, Done done) const {
    // A path ends later through add, while a refusal calls done before this returns; callers must
    // be ready for both.
    if (const auto* path = std::get_if<fs::path>(&taken)) return add(*path, std::move(done));
    const bool link = std::get<DroppedFile::Refusal>(taken) == DroppedFile::Refusal::link;
    dialogs_.inform(L("ChatGPT 펫을 가져오지 못했어요"),
                    link ? L("바로가기(링크)는 읽지 않아요. 원래 파일을 넣어 주세요.") : L("파일을 읽지 못했어요."));
    done(std::nullopt);
}

std::optional<fs::path> GPTPetFlow::choose() const {
    return dialogs_.choosePet(L("ChatGPT 펫 시트(PNG·WebP), pet.json 이 든 펫 폴더, 또는 zip 을 골라 주세요"));
}

bool GPTPetFlow::replaceOK(const fs::path& target, const std::string& title) const {
    // The error code keeps this from throwing. A target that cannot be examined has a type other
    // than not_found, so the user is asked.
    std::error_code error;
    // A link left at the target counts as something there, even when it leads nowhere.
    if (fs::symlink_status(target, error).type() == fs::file_type::not_found) return true;
    return dialogs_.confirmReplace(title, target.string());
}

void GPTPetFlow::save(const GPTPet::Exportable& exportable) const {
    const auto folder =
        dialogs_.chooseFolder(L("펫 폴더(pet.json 과 spritesheet.png)를 만들 곳을 골라 주세요"), L("여기에 저장"));
    if (!folder) return;
    if (!replaceOK(*folder / exportable.id, L("이 폴더에 이미 같은 펫이 있어요. 바꿀까요?"))) return;
    try {
        GPTPet::exportPet(exportable, *folder);
    } catch (const std::exception& error) {
        dialogs_.inform(L("내보내지 못했어요"), error.what());
        return;
    }
    // Reached only after a successful export; it opens the folder the user chose, not the pet's
    // folder inside it.
    opener_->openURL(fileURL(*folder));
}

void GPTPetFlow::install(const GPTPet::Exportable& exportable) const {
    if (!replaceOK(codexPets_ / exportable.id, L("Codex 에 이미 같은 펫이 있어요. 바꿀까요?"))) return;
    try {
        GPTPet::exportPet(exportable, codexPets_);
    } catch (const std::exception& error) {
        dialogs_.inform(L("설치하지 못했어요"), error.what());
        return;
    }
    dialogs_.inform(L("Codex 에 넣었어요"),
                    L("ChatGPT 나 Codex 의 Settings > Pets 에서 Refresh 를 누르고 '%@' 을 고르세요.", exportable.name));
}

}  // namespace kettlemoor
