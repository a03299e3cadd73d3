#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "Platform/ResidentMemory.hpp"

namespace memory = platform::ResidentMemory;

namespace {

// One smaps block: its head line and the two counts that tell a private page.
std::string block(const std::string& head, int anonymousKb = 0, int privateDirtyKb = 0) {
    return head + "\nSize:               1024 kB\nRss:                 512 kB\nPrivate_Dirty:  " +
           std::to_string(privateDirtyKb) + " kB\nReferenced:          512 kB\nAnonymous:      " +
           std::to_string(anonymousKb) + " kB\nVmFlags: rd ex mr mw me\n";
}

std::string ownSmaps() {
    std::ifstream file("/proc/self/smaps");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

TEST(ResidentMemory, OnlyExecutableFileMappingsWithoutPrivatePagesAreDropped) {
    struct Case {
        const char* what;
        std::string smaps;
        bool dropped;
    };
    const Case cases[] = {
        {"a library's code", block("7f0000000000-7f0000100000 r-xp 00001000 fd:01 4242 /usr/lib/libz.so.1"), true},
        {"code with a path holding spaces", block("7f0000000000-7f0000100000 r-xp 00001000 fd:01 4242 /opt/my app/bin"), true},
        {"code with a patched page", block("7f0000000000-7f0000100000 r-xp 00001000 fd:01 4242 /usr/lib/libz.so.1", 4, 4), false},
        {"code with a dirty private page", block("7f0000000000-7f0000100000 r-xp 00001000 fd:01 4242 /usr/lib/libz.so.1", 0, 8), false},
        {"read-only data, relocated once", block("7f0000100000-7f0000200000 r--p 00101000 fd:01 4242 /usr/lib/libz.so.1"), false},
        {"writable data", block("7f0000200000-7f0000300000 rw-p 00201000 fd:01 4242 /usr/lib/libz.so.1"), false},
        {"generated code in anonymous memory", block("7f0000300000-7f0000400000 r-xp 00000000 00:00 0"), false},
        {"the kernel's page", block("7fff00000000-7fff00002000 r-xp 00000000 00:00 0 [vdso]"), false},
        {"a shared mapping", block("7f0000400000-7f0000500000 r-xs 00000000 fd:01 4242 /dev/shm/x"), false},
        {"a head that is no mapping", "garbage line\nAnonymous: 0 kB\n", false},
    };
    for (const Case& c : cases) {
        const auto ranges = memory::droppableCode(c.smaps);
        EXPECT_EQ(ranges.size(), c.dropped ? 1u : 0u) << c.what;
    }
    const auto both = memory::droppableCode(
        block("7f0000000000-7f0000100000 r-xp 00001000 fd:01 1 /usr/lib/a.so") +
        block("7f0000200000-7f0000300000 rw-p 00201000 fd:01 1 /usr/lib/a.so", 8, 8) +
        block("7f0000300000-7f0000380000 r-xp 00001000 fd:01 2 /usr/lib/b.so"));
    EXPECT_EQ(both, (std::vector<memory::CodeRange>{{0x7f0000000000, 0x7f0000100000}, {0x7f0000300000, 0x7f0000380000}}));
}

TEST(ResidentMemory, HandingBackLeavesLessCodeResidentAndTheProgramRunsOn) {
    // Resident kB of the mappings that can be dropped, in one reading of smaps.
    const auto residentCode = [] {
        const std::string smaps = ownSmaps();
        const auto ranges = memory::droppableCode(smaps);
        long long total = 0;
        bool counting = false;
        std::istringstream lines(smaps);
        for (std::string line; std::getline(lines, line);) {
            std::uintptr_t start = 0;
            if (std::sscanf(line.c_str(), "%lx-", &start) == 1 && line.find(' ') > line.find('-')) {
                counting = false;
                for (const auto& r : ranges) counting = counting || r.start == start;
            } else if (counting && line.starts_with("Rss:")) {
                total += std::stoll(line.substr(4));
            }
        }
        return total;
    };
    const long long before = residentCode();
    ASSERT_GT(before, 0) << "this test program's own code is an executable file mapping";
    memory::handBack();
    // What runs from here on is mapped again from the file, page by page, with the same bytes.
    EXPECT_LT(residentCode(), before);
}
