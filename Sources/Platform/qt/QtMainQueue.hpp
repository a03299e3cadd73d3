#pragma once

#include <memory>

#include "Platform/MainQueue.hpp"

class QObject;

namespace platform {

// The production main queue over the Qt event loop. Make it on the main thread once the
// QCoreApplication exists; work runs while that thread's event loop runs.
class QtMainQueue final : public MainQueue {
public:
    QtMainQueue();
    ~QtMainQueue() override;

    void post(std::function<void()> work) override;
    [[nodiscard]] Cancellable after(double seconds, std::function<void()> work) override;
    [[nodiscard]] Cancellable every(double interval, double tolerance,
                                    std::function<void()> work) override;
    const Clock& clock() const override;
    bool isMainThread() const override;

private:
    Cancellable arm(double interval, double tolerance, bool repeating, std::function<void()> work);

    std::unique_ptr<QObject> context_;
};

}  // namespace platform
