/*
 * Checks how the process measures its resident memory and hands back pages that can be read again
 * from their files. The parsing of statm, of maps lines and of pagemap entries is tested on fixed
 * inputs, the dropping itself on real mappings of temporary files in this process. Those tests
 * read the pages in first, call handBack, and then compare the kernel's own smaps figures and the
 * mapped bytes. handBack works on the whole process, so the test program's own code is dropped and
 * mapped again as well.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Platform/ResidentMemory.hpp"

namespace memory = platform::ResidentMemory;

namespace {

// Files under /proc report a size of 0, so the text is taken by reading to the end of the stream.
// A file that cannot be opened gives an empty text.
std::string ownFile(const char* path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Resident kB of the given ranges, in one reading of this process's smaps.
long long residentKb(const std::vector<memory::MappedRange>& ranges) {
    std::istringstream lines(ownFile("/proc/self/smaps"));
    long long total = 0;
    bool counting = false;
    for (std::string line; std::getline(lines, line);) {
        std::uintptr_t start = 0;
        // The scan alone is not enough to tell a mapping's header from its fields: AnonHugePages:
        // begins with the hex digit A and scans as 10. A header also has a dash before its first
        // space; that field line has no dash, so the comparison with npos fails.
        if (std::sscanf(line.c_str(), "%lx-", &start) == 1 && line.find(' ') > line.find('-')) {
            counting = false;
            // Only the start address is compared, so of a mapping that was split since the ranges
            // were taken, just the first piece counts.
            for (const auto& r : ranges) counting = counting || r.start == start;
        } else if (counting && line.starts_with("Rss:")) {
            total += std::stoll(line.substr(4));
        }
    }
    return total;
}

// A temporary file of `size` bytes of 'x', mapped privately with `protection` and read in.
struct MappedFile {
    std::filesystem::path path;
    std::size_t size;
    // Stays null when the file cannot be opened or mapped; the destructor then has nothing to
    // unmap and only removes the file.
    char* bytes = nullptr;

    MappedFile(const char* name, long bytesLong, int protection)
        : path(std::filesystem::temp_directory_path() /
               ("resident-memory-" + std::string(name) + "-" + std::to_string(::getpid()) + "-" + std::to_string(count()++))),
          size(static_cast<std::size_t>(bytesLong)) {
        // The temporary stream is closed at the end of this statement, so all bytes are in the
        // file before it is mapped.
        std::ofstream(path) << std::string(size, 'x');
        std::FILE* file = std::fopen(path.c_str(), "r");
        EXPECT_TRUE(file);
        if (!file) return;
        // The mapping keeps its own hold on the file, which is why the descriptor can be closed
        // right after.
        void* at = ::mmap(nullptr, size, protection, MAP_PRIVATE, ::fileno(file), 0);
        std::fclose(file);
        EXPECT_NE(at, MAP_FAILED);
        if (at == MAP_FAILED) return;
        bytes = static_cast<char*>(at);
        // One read in every 4096 bytes makes each page resident; volatile keeps the compiler from
        // leaving the reads out.
        for (std::size_t i = 0; i < size; i += 4096) EXPECT_EQ(static_cast<volatile char*>(bytes)[i], 'x');
    }
    ~MappedFile() {
        if (bytes) ::munmap(bytes, size);
        std::filesystem::remove(path);
    }
    memory::MappedRange range() const {
        const auto start = reinterpret_cast<std::uintptr_t>(bytes);
        return {start, start + size};
    }
    // Shared by all instances, so that two files of the same name in one process, such as the two
    // called code, get different paths.
    static int& count() {
        static int made = 0;
        return made;
    }
};

}  // namespace

TEST(ResidentMemory, FiguresAreReadFromStatmInPages) {
    struct Case {
        const char* statm;
        std::optional<memory::Figures> figures;
    };
    // A line of the program's own statm, 16 MB resident of which 9 MB are files' pages.
    const Case cases[] = {
        {"231090 4096 2304 23 0 21540 0", memory::Figures{16 << 20, 9 << 20}},
        {"231090   4096  2304 23 0 21540 0", memory::Figures{16 << 20, 9 << 20}},
        {"10 0 0 0 0 0 0", memory::Figures{0, 0}},
        {"231090 4096", std::nullopt},
        {"", std::nullopt},
        {"231090 4096 23x 23 0 21540 0", std::nullopt},
        {"231090 -4096 2304 23 0 21540 0", std::nullopt},
        {"231090 4096 8192 23 0 21540 0", std::nullopt},  // more of files than resident at all
    };
    // With pages of 4096 bytes, 4096 resident pages are 16 MiB and 2304 file pages are 9 MiB.
    for (const Case& c : cases) EXPECT_EQ(memory::figures(c.statm, 4096), c.figures) << '"' << c.statm << '"';

    const auto own = memory::figures();
    ASSERT_TRUE(own);
    EXPECT_GT(own->resident, 0u);
    EXPECT_GT(own->files, 0u) << "this test program's own code is resident";
}

TEST(ResidentMemory, OnlyPrivateReadOnlyMappingsOfFilesAreCandidates) {
    struct Case {
        const char* what;
        const char* line;
        bool candidate;
    };
    const Case cases[] = {
        {"a library's code", "7f0000000000-7f0000100000 r-xp 00001000 fd:01 4242    /usr/lib/libz.so.1", true},
        {"code with a path holding spaces", "7f0000000000-7f0000100000 r-xp 00001000 fd:01 4242    /opt/my app/bin", true},
        {"code of a file since deleted", "7f0000000000-7f0000100000 r-xp 00001000 fd:01 4242    /usr/lib/libz.so.1 (deleted)", true},
        {"a library's constants", "7f0000100000-7f0000200000 r--p 00101000 fd:01 4242    /usr/lib/libz.so.1", true},
        {"a data file read in", "7f0000100000-7f0000200000 r--p 00000000 fd:01 4243    /usr/share/icu/icudt72l.dat", true},
        {"writable data", "7f0000200000-7f0000300000 rw-p 00201000 fd:01 4242    /usr/lib/libz.so.1", false},
        {"generated code in anonymous memory", "7f0000300000-7f0000400000 r-xp 00000000 00:00 0 ", false},
        {"the kernel's page", "7fff00000000-7fff00002000 r-xp 00000000 00:00 0    [vdso]", false},
        {"a shared mapping", "7f0000400000-7f0000500000 r-xs 00000000 fd:01 4242    /dev/shm/x", false},
        {"a shared mapping read only", "7f0000400000-7f0000500000 r--s 00000000 fd:01 4242    /dev/shm/x", false},
        {"a guard with no access", "7f0000400000-7f0000500000 ---p 00000000 fd:01 4242    /usr/lib/libz.so.1", false},
        {"anonymous constants", "7f0000300000-7f0000400000 r--p 00000000 00:00 0 ", false},
        {"a range that ends before it starts", "7f0000500000-7f0000400000 r-xp 00001000 fd:01 4242    /usr/lib/libz.so.1", false},
        {"a line that is no mapping", "garbage line", false},
        {"a cut line", "7f0000000000-7f0000100000 r-xp", false},
    };
    // Each line is parsed on its own, so the result holds one range or none.
    for (const Case& c : cases) EXPECT_EQ(memory::readOnlyFileMappings(c.line).size(), c.candidate ? 1u : 0u) << c.what;

    const auto several = memory::readOnlyFileMappings(
        "5600000000-5600001000 r--p 00000000 fd:01 1    /usr/bin/app\n"
        "7f0000000000-7f0000100000 r-xp 00001000 fd:01 1    /usr/lib/a.so\n"
        "7f0000200000-7f0000300000 rw-p 00201000 fd:01 1    /usr/lib/a.so\n"
        "7f0000300000-7f0000380000 r-xp 00001000 fd:01 2    /usr/lib/b.so");
    // The ranges come in the order of the text, without the writable one, and the last line counts
    // although no newline ends it.
    EXPECT_EQ(several, (std::vector<memory::MappedRange>{
                        {0x5600000000, 0x5600001000}, {0x7f0000000000, 0x7f0000100000}, {0x7f0000300000, 0x7f0000380000}}));
}

TEST(ResidentMemory, APagePrivateToTheProcessKeepsItsRange) {
    // Bits of a 64-bit pagemap entry. A present page without the file bit is the process's own
    // copy; the exclusive bit alone decides nothing, as a file page that only this process maps
    // carries it too.
    constexpr std::uint64_t present = 1ULL << 63, swapped = 1ULL << 62, file = 1ULL << 61, exclusive = 1ULL << 56;
    struct Case {
        const char* what;
        std::vector<std::uint64_t> pagemap;
        bool held;
    };
    const Case cases[] = {
        {"pages of the file, some never read", {present | file, 0, present | file | exclusive}, false},
        {"no page read yet", {0, 0}, false},
        {"nothing at all", {}, false},
        {"a page copied on a write (a breakpoint)", {present | file, present | exclusive, present | file}, true},
        {"such a page swapped out", {present | file, swapped | 0x1234}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(memory::holdsPrivatePage(c.pagemap), c.held) << c.what;
}

TEST(ResidentMemory, CodeWithAPageWrittenIntoItIsNotDropped) {
    // Two mappings of one file as code, read in; a byte is written into the second, as a debugger
    // writes a breakpoint.
    const long page = ::sysconf(_SC_PAGESIZE);
    const MappedFile clean("code", 4 * page, PROT_READ | PROT_EXEC), patched("code", 4 * page, PROT_READ | PROT_EXEC);
    // Code is mapped without write access, so it is lifted for the first page. The mapping is
    // private: the write makes a copy of the page, and the file keeps its x.
    ASSERT_EQ(::mprotect(patched.bytes, page, PROT_READ | PROT_WRITE), 0);
    patched.bytes[page / 2] = 'y';
    // With the old protection back, the maps line looks like clean code again, and only the
    // pagemap tells the two apart.
    ASSERT_EQ(::mprotect(patched.bytes, page, PROT_READ | PROT_EXEC), 0);

    const auto droppable = memory::droppableMappings();
    // The written page is the first of its mapping, so the range holding it starts at
    // patched.bytes even if the changes of protection left the mapping split.
    const auto starts = [&](const char* at) {
        return std::any_of(droppable.begin(), droppable.end(),
                           [&](const memory::MappedRange& r) { return r.start == reinterpret_cast<std::uintptr_t>(at); });
    };
    EXPECT_TRUE(starts(clean.bytes));
    EXPECT_FALSE(starts(patched.bytes)) << "the written page would be lost";
    const MappedFile worthAPass("data", 4 << 20, PROT_READ);
    memory::handBack();
    // Without this the next check would prove little: the y would also survive a call that dropped
    // nothing. Had the patched page been dropped, it would read x from the file.
    EXPECT_EQ(residentKb({worthAPass.range()}), 0) << "the pass ran";
    EXPECT_EQ(patched.bytes[page / 2], 'y');
}

TEST(ResidentMemory, HandingBackLeavesLessResidentAndTheProgramRunsOn) {
    // Megabytes of a file read in since any earlier pass: this pass is worth its walk.
    const MappedFile data("data", 4 << 20, PROT_READ);
    // Taken once and used for both readings, so that before and after cover the same ranges.
    const auto mapped = memory::readOnlyFileMappings(ownFile("/proc/self/maps"));
    const long long before = residentKb(mapped);
    // In kB: 4 << 10 is the 4 MiB just read in.
    ASSERT_GE(before, 4 << 10);
    memory::handBack();
    // What runs from here on is mapped again from the file, page by page, with the same bytes.
    EXPECT_LT(residentKb(mapped), before - (4 << 10) / 2);
    // Byte 12345 lies in a page that was dropped, so this read brings it in from the file again.
    EXPECT_EQ(data.bytes[12345], 'x');
}
