/*
 * Measures the connection with an external program and keeps the latest reading both in memory and
 * in the settings store. run() does this in the background and publishes progress, result or
 * failure, while measure() is the blocking core that can be called on its own. A new reading
 * passes through parse(), save() and encode(); a stored one comes back through decode() in the
 * constructor.
 */
#include "Kettlemoor/Metrics/Commands/SpeedTest.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <QStandardPaths>
#include <QString>

#include <nlohmann/json.hpp>

#include "Kettlemoor/Metrics/Samplers/ChildProcess.hpp"
#include "Kettlemoor/Models/AppDefaults.hpp"
#include "Kettlemoor/Models/PetSignals.hpp"
#include "Platform/WorkerPool.hpp"
#include "TesselCore/JsonDepth.hpp"
#include "TesselCore/Text/Localization.hpp"

namespace kettlemoor {

namespace {

constexpr double referenceDate = 978'307'200;  // 2001-01-01 00:00:00 UTC in seconds since 1970

// stat() follows symbolic links, and an empty path fails it. The regular-file test is needed
// because directories can have execute permission too.
bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

SpeedTest::Tool SpeedTest::Tool::standard() {
    // A full run (server choice, download, upload) takes 20 to 40 seconds. Not found: no path,
    // which unavailable() reports.
    const QString found = QStandardPaths::findExecutable(QStringLiteral("speedtest-cli"));
    // A result that is not an absolute path is replaced by an empty one.
    return Tool{.path = found.startsWith(u'/') ? found.toStdString() : std::string(),
                .arguments = {"--json", "--secure"},
                .timeout = 90};
}

SpeedTest::SpeedTest(std::shared_ptr<platform::SettingsStore> store, platform::MainQueue& queue, Tool tool)
    : store_(std::move(store)), queue_(queue), tool_(std::move(tool)) {
    // Stored data that cannot be decoded leaves no last reading; it doesn't stop construction.
    if (const auto data = store_->data(settingsKey)) {
        last.set(decode(std::string_view(reinterpret_cast<const char*>(data->data()), data->size())));
    }
}

SpeedTest& SpeedTest::shared() {
    // Built on first use, so the shared main queue has to be installed before the first call.
    static SpeedTest instance(AppDefaults::store(), platform::MainQueue::shared());
    return instance;
}

std::string SpeedTest::helpText() {
    return tessel::L("speedtest.net 서버로 30초쯤 다운로드·업로드 속도를 잽니다. 데이터를 꽤 씁니다.");
}

void SpeedTest::run() {
    // The flag is tested and set without a lock, which holds only because callers stay on the main
    // thread.
    if (isRunning.get()) return;
    isRunning.set(true);
    failed.set(std::nullopt);
    // The worker gets its own copy of the tool and a reference to the clock, and touches no
    // members. The second function changes the published state.
    pending_ = platform::WorkerPool::shared().runThen(
        queue_, [tool = tool_, &clock = queue_.clock()] { return measure(tool, clock); },
        [this](std::variant<Reading, std::string> result) {
            // Cleared before the outcome is examined, so a new run can start after a failure as
            // well.
            isRunning.set(false);
            if (auto* why = std::get_if<std::string>(&result)) {
                failed.set(std::move(*why));
                return;
            }
            // Saved before the signal goes out, so whoever receives it already finds the new
            // reading in `last`.
            save(std::get<Reading>(result));
            PetSignals::shared().events.emit(PetSignal::speedTest());
        });
}

void SpeedTest::save(const Reading& r) {
    last.set(r);
    const std::string json = encode(r);
    store_->set(settingsKey, platform::SettingsValue::Data(json.begin(), json.end()));
}

std::optional<std::string> SpeedTest::unavailable(const Tool& tool) {
    if (isExecutableFile(tool.path)) return std::nullopt;
    return tessel::L("속도를 재는 speedtest-cli 프로그램이 없어요. 'sudo apt install speedtest-cli'로 설치하면 잴 수 있어요.");
}

// The checks run in order, each with its own text: tool not executable, no output, no usable
// reading. The clock is read after the tool returns, so the date marks the end of the run.
std::variant<SpeedTest::Reading, std::string> SpeedTest::measure(const Tool& tool, const platform::Clock& clock) {
    if (auto why = unavailable(tool)) return std::move(*why);
    const auto output = runForOutput(tool.path, tool.arguments, tool.timeout);
    if (!output) return tessel::L("speedtest-cli가 제시간에 답하지 않았어요. 인터넷 연결을 확인하고 다시 재 주세요.");
    if (auto reading = parse(*output, clock.now())) return *reading;
    return tessel::L("speedtest-cli가 속도 서버에 닿지 못했어요. 인터넷 연결을 확인하고 다시 재 주세요.");
}

std::optional<SpeedTest::Reading> SpeedTest::parse(std::string_view output, double date) {
    const auto json = tessel::jsondepth::parse(output).value;
    if (!json.is_object()) return std::nullopt;
    const auto down = json.find("download");
    const auto up = json.find("upload");
    if (down == json.end() || up == json.end() || !down->is_number() || !up->is_number()) return std::nullopt;
    const double downBits = down->get<double>();
    const double upBits = up->get<double>();
    // One direction at 0 is still a reading; only both at or below 0 count as a failure. Bits
    // become megabits below: 94,300,000 gives 94.3.
    if (downBits <= 0 && upBits <= 0) return std::nullopt;
    return Reading{.downMbps = downBits / 1e6, .upMbps = upBits / 1e6, .date = date};
}

// The date is shifted to the 2001 epoch, so 1,000,000,000 is stored as 21,692,800; decode() adds
// the same offset back.
std::string SpeedTest::encode(const Reading& r) {
    return nlohmann::json{{"downMbps", r.downMbps}, {"upMbps", r.upMbps}, {"date", r.date - referenceDate}}.dump();
}

std::optional<SpeedTest::Reading> SpeedTest::decode(std::string_view text) {
    const auto json = tessel::jsondepth::parse(text).value;
    if (!json.is_object()) return std::nullopt;
    // Every key is checked first because operator[] on a const JSON object must not be given a
    // missing key.
    for (const char* key : {"downMbps", "upMbps", "date"}) {
        if (!json.contains(key) || !json[key].is_number()) return std::nullopt;
    }
    return Reading{.downMbps = json["downMbps"].get<double>(),
                   .upMbps = json["upMbps"].get<double>(),
                   .date = json["date"].get<double>() + referenceDate};
}

}  // namespace kettlemoor
