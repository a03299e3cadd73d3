// What handing memory back costs to find the mappings of files that can go, in a process mapped
// like the program (Qt's libraries loaded by an application off screen, 24 MB of heap in use): the
// whole smaps text it used to read, where the kernel counts every page of every mapping, against
// the maps text with only the read-only mappings' pages looked up in pagemap; and the statm
// figures that tell whether a pass is due at all. The old case only reads the text, so its ratio
// is a floor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>

#include "Platform/ResidentMemory.hpp"

namespace {

namespace memory = platform::ResidentMemory;

void mappedLikeTheProgram() {
    static const bool done = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        // Blocks in use, each touched, as the idle program's heap holds them.
        static std::vector<std::unique_ptr<char[]>> heap;
        for (int i = 0; i < 24 * 16; ++i) {
            heap.push_back(std::make_unique<char[]>(64 * 1024));
            std::fill_n(heap.back().get(), 64 * 1024, static_cast<char>(i));
        }
        return true;
    }();
    benchmark::DoNotOptimize(done);
}

void WholeSmaps(benchmark::State& state) {
    mappedLikeTheProgram();
    for (auto _ : state) {
        std::ifstream file("/proc/self/smaps");
        std::ostringstream text;
        text << file.rdbuf();
        benchmark::DoNotOptimize(text.str().size());
    }
}

void MapsAndPagemap(benchmark::State& state) {
    mappedLikeTheProgram();
    std::size_t ranges = 0;
    for (auto _ : state) {
        const auto droppable = memory::droppableMappings();
        ranges = droppable.size();
        benchmark::DoNotOptimize(ranges);
    }
    state.counters["ranges"] = static_cast<double>(ranges);
}

void StatmFigures(benchmark::State& state) {
    mappedLikeTheProgram();
    for (auto _ : state) benchmark::DoNotOptimize(memory::figures());
}

}  // namespace

BENCHMARK(WholeSmaps)->Unit(benchmark::kMicrosecond);
BENCHMARK(MapsAndPagemap)->Unit(benchmark::kMicrosecond);
BENCHMARK(StatmFigures)->Unit(benchmark::kMicrosecond);
