#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Handing memory the program no longer uses back to the system.
namespace platform::ResidentMemory {

// The heap's free pages, and this process's read-only mappings of files (its own and its
// libraries' code and constant data, the data files it reads): what served once, at start or for
// a window that has closed, stops counting as resident, and what is used again is mapped again
// from the page cache on its next use.
void handBack();

// Has the heap give back, as they are freed, its large blocks and what the threads' own arenas
// free at their top. The hand-back reaches the free pages amid the heap, and the top of the main
// thread's arena only: with the allocator's sliding thresholds a thread that worked on large
// pictures keeps tens of MB it has freed until the program ends. Called once, as the program
// starts, before other threads.
void handBackAsFreed();

// What is resident, in bytes, and how much of it is pages of files (code, fonts, data files) and
// shared memory.
struct Figures {
    std::uint64_t resident = 0;
    std::uint64_t files = 0;
    bool operator==(const Figures&) const = default;
};

// The figures of a /proc/<pid>/statm text ("size resident shared text lib data dt", in pages).
std::optional<Figures> figures(std::string_view statm, std::uint64_t pageBytes);
// This process's figures, from /proc/self/statm: a few counters the kernel keeps, no page walked.
std::optional<Figures> figures();

struct MappedRange {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    bool operator==(const MappedRange&) const = default;
};

// The private read-only mappings of files (code, constant data) in a /proc/<pid>/maps text: the
// candidates for dropping, as long as none of their pages is a private copy.
std::vector<MappedRange> readOnlyFileMappings(std::string_view maps);

// This process's read-only mappings of files that can be dropped: read from /proc/self/maps, with
// each range's pages looked up in /proc/self/pagemap, so that no other mapping's pages are walked.
std::vector<MappedRange> droppableMappings();

// Whether a range's /proc/<pid>/pagemap entries, one per page, hold a page that lives only in
// this process (a breakpoint or a relocation written into code or constants before they were made
// read-only, or such a page swapped out):
// dropping the range would lose it.
bool holdsPrivatePage(std::span<const std::uint64_t> pagemap);

}  // namespace platform::ResidentMemory
