// A read from a file-backed settings store must take at most 1 us and a write must return to the
// caller within 5 us; a plain std::map lookup in the same run is the baseline.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Platform/Settings/FileSettingsStore.hpp"

namespace {

constexpr int keyCount = 100;

std::string keyName(int i) { return "feature.setting" + std::to_string(i); }

// A store in a configuration folder of its own, removed when the benchmark ends.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "settings-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) folder_ = pattern;
        ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
        store = platform::FileSettingsStore::openSuite("bench");
        for (int i = 0; i < keyCount; ++i) store->set(keyName(i), i % 2 == 0);
    }
    ~BenchStore() {
        store.reset();
        std::filesystem::remove_all(folder_);
    }
    std::shared_ptr<platform::FileSettingsStore> store;

private:
    std::filesystem::path folder_;
};

void MapLookupBaseline(benchmark::State& state) {
    std::map<std::string, platform::SettingsValue, std::less<>> map;
    for (int i = 0; i < keyCount; ++i) map.emplace(keyName(i), i % 2 == 0);
    const std::string key = keyName(42);
    for (auto _ : state) benchmark::DoNotOptimize(map.find(key)->second);
}
BENCHMARK(MapLookupBaseline);

void FileStoreRead(benchmark::State& state) {
    BenchStore bench;
    const std::string key = keyName(42);
    for (auto _ : state) benchmark::DoNotOptimize(bench.store->boolean(key));
}
BENCHMARK(FileStoreRead);

void FileStoreWrite(benchmark::State& state) {
    BenchStore bench;
    const std::string key = keyName(42);
    std::int64_t next = 0;
    for (auto _ : state) bench.store->set(key, next++);
}
BENCHMARK(FileStoreWrite);

}  // namespace
