/*
 * Holds the sticky notes in memory and mirrors them to one JSON file. The list is loaded once at
 * construction, and a file that cannot be read yields an empty list plus a recorded trouble.
 * Adding, changing and removing each edit a copy and hand it to setNotes, which announces the
 * change, swaps the list and saves it whole.
 */
#include "Kettlemoor/App/Office/StickyStore.hpp"

#include <algorithm>
#include <iostream>
#include <system_error>
#include <utility>

#include "Platform/Files.hpp"
#include "Platform/SetAside.hpp"
#include "Platform/Uuid.hpp"
#include "TesselCore/JsonDepth.hpp"

namespace kettlemoor {
namespace {

constexpr std::size_t kLargestFile = 4 * 1024 * 1024;
constexpr double kNoteInset = 250;
constexpr double kTopInset = 40;
constexpr double kStep = 24;
constexpr std::size_t kSteps = 8;

using Trouble = StickyStore::Trouble;

std::vector<StickyNote> setAside(const std::filesystem::path& file, const std::exception& error,
                                 std::optional<Trouble>& found) {
    if (const auto aside = platform::files::setAside(file, ".broken")) {
        std::cerr << "포스트잇 파일을 읽지 못해 " << aside->string() << "(으)로 옮겼어요: " << error.what() << "\n";
        found = Trouble{Trouble::Kind::setAside, *aside};
    } else {
        std::cerr << "포스트잇 파일을 읽지 못했고 옮기지도 못했어요: " << file.string() << ": " << error.what() << "\n";
        found = Trouble{Trouble::Kind::unreadable, file};
    }
    return {};
}

// A missing file is the normal first start and records no trouble; other file errors and bad JSON
// go through setAside.
std::vector<StickyNote> load(const std::filesystem::path& file, std::optional<Trouble>& found) {
    try {
        return tessel::jsondepth::parseOrThrow(platform::files::readFileNoFollow(file, kLargestFile))
            .get<std::vector<StickyNote>>();
    } catch (const platform::files::FileError& error) {
        if (error.kind() == platform::files::FileError::Kind::notFound) return {};
        return setAside(file, error, found);
    } catch (const nlohmann::json::exception& error) {
        return setAside(file, error, found);
    }
}

}  // namespace

// load writes to found_ while notes_ is being initialised, so found_ must be declared before
// notes_.
StickyStore::StickyStore(std::filesystem::path file) : file_(std::move(file)), notes_(load(file_, found_)) {}

StickyStore& StickyStore::shared() {
    static StickyStore store(platform::files::dataFolder() / "StickyNotes.json");
    return store;
}

std::optional<std::string> StickyStore::add(const desktop::Rect& visible) {
    const std::size_t n = notes_.size();
    if (n >= limit) return std::nullopt;
    // Notes cascade down and to the left, starting over after eight. With three notes present and
    // a visible area from 0 to 1000 across and up to 800, the step is 72, giving x 678, y 688 and
    // the colour sky. In a narrow area x stops at the left edge.
    const double step = kStep * static_cast<double>(n % kSteps);
    const auto& colors = tessel::allCases<StickyColor>();
    StickyNote note{
        .id = platform::newUUID(),
        .text = {},
        .color = colors[n % colors.size()],
        .folded = false,
        .x = std::max(visible.minX(), visible.maxX() - kNoteInset - step),
        .y = visible.maxY() - kTopInset - step,
    };
    auto notes = notes_;
    notes.push_back(note);
    setNotes(std::move(notes));
    return note.id;
}

void StickyStore::change(const std::string& id, const std::function<void(StickyNote&)>& edit) {
    auto notes = notes_;
    const auto found = std::find_if(notes.begin(), notes.end(), [&](const StickyNote& note) { return note.id == id; });
    if (found == notes.end()) return;
    edit(*found);
    // Restores the id in case the edit touched it, so a note keeps its identity.
    found->id = id;
    // An edit that leaves the note equal causes neither a signal nor a write.
    if (notes != notes_) setNotes(std::move(notes));
}

void StickyStore::remove(const std::string& id) {
    auto notes = notes_;
    if (std::erase_if(notes, [&](const StickyNote& note) { return note.id == id; }) != 0) setNotes(std::move(notes));
}

void StickyStore::setNotes(std::vector<StickyNote> notes) {
    // Emitted before the swap, so listeners still see the old list.
    willChange.emit();
    notes_ = std::move(notes);
    save();
}

void StickyStore::save() {
    // The notes stay on screen when the disk refuses them; the next change tries again.
    try {
        platform::files::writeJSONAtomically(file_, nlohmann::json(notes_));
        // failing_ limits the signals to transitions: three failed saves and then a good one emit
        // saveFailed once and savedAgain once.
        if (std::exchange(failing_, false)) savedAgain.emit(Trouble{Trouble::Kind::notSaved, file_});
    } catch (const std::exception& error) {
        std::cerr << "포스트잇을 저장하지 못했어요: " << error.what() << "\n";
        if (!std::exchange(failing_, true)) saveFailed.emit(Trouble{Trouble::Kind::notSaved, file_});
    }
}

}  // namespace kettlemoor
