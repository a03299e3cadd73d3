#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Desktop/Geometry.hpp"
#include "Kettlemoor/App/Office/StickyNote.hpp"
#include "Platform/Signal.hpp"

namespace kettlemoor {

// The sticky notes on the desktop, kept in one JSON file that is rewritten atomically after every
// change of the list. Used on the main thread.
class StickyStore {
public:
    // No note is added while the store holds this many.
    static constexpr std::size_t limit = 20;

    // What the store could not keep: the file found unreadable and set aside (where: the copy),
    // or found unreadable and left in place (where: the file); a save the disk refused (where: the
    // file).
    struct Trouble {
        enum class Kind { setAside, unreadable, notSaved };
        Kind kind;
        std::filesystem::path where;
        friend bool operator==(const Trouble&, const Trouble&) = default;
    };

    // Reads the notes file; a missing file is no notes. A file that cannot be read as notes is
    // moved aside to "<name>.broken" (numbered from the second copy on), so that the next save
    // does not overwrite what was in it.
    explicit StickyStore(std::filesystem::path file);
    StickyStore(const StickyStore&) = delete;
    StickyStore& operator=(const StickyStore&) = delete;

    // The store over "StickyNotes.json" in the data folder, made on first use.
    static StickyStore& shared();

    // Announced before every change of the notes.
    platform::Signal<> willChange;
    // Said when a save fails, once until a save works again: the notes on screen are then more
    // than the file holds.
    platform::Signal<const Trouble&> saveFailed;
    // Said when a save works after failed ones: the file holds the notes on screen again.
    platform::Signal<const Trouble&> savedAgain;

    // What reading the file found, for the program to tell; none when it was read or missing.
    const std::optional<Trouble>& found() const { return found_; }

    const std::vector<StickyNote>& notes() const { return notes_; }

    // Sticks a new empty note near the top right of the visible rectangle (global points, y
    // upward), each further note stepped 24 points in and down, the steps starting over after
    // eight, in the five colours in turn. Its id, or none at the limit.
    std::optional<std::string> add(const desktop::Rect& visible);
    // Edits the note with that id (its text, colour, fold or place; never its id) and saves when
    // the note changed. An id no note has changes nothing.
    void change(const std::string& id, const std::function<void(StickyNote&)>& edit);
    // Tears the note off.
    void remove(const std::string& id);

private:
    void setNotes(std::vector<StickyNote> notes);
    void save();

    std::filesystem::path file_;
    std::optional<Trouble> found_;
    std::vector<StickyNote> notes_;
    bool failing_ = false;  // the last save failed
};

}  // namespace kettlemoor
