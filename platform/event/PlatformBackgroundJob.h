// Work that must not hold the main thread (a request to a server that may be slow or
// silent): it runs on a thread of its own, and what it found is handed back to the
// main thread by the event pump, so that everything it shows or changes happens there.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class PlatformBackgroundJob {
public:
    // The work gets a flag that is raised when its answer is no longer wanted; it
    // answers what to do on the main thread with its result.
    using Work = std::function<std::function<void()>(const std::atomic<bool>& cancel)>;

    PlatformBackgroundJob() = default;
    // Cancels a job still running and waits for its thread.
    ~PlatformBackgroundJob();
    PlatformBackgroundJob(const PlatformBackgroundJob&) = delete;
    PlatformBackgroundJob& operator=(const PlatformBackgroundJob&) = delete;

    // Starts the work; false, nothing started, while a job runs or its answer waits.
    bool Start(Work work);
    // A job runs or its answer waits for the pump.
    bool Busy() const { return fState != nullptr; }
    // Raises the cancel flag, waits for the work to end and drops its answer.
    void Cancel();

private:
    struct State {
        std::atomic<bool> cancel{false};
        bool dropped = false; // main thread only
    };
    void Finish();

    std::shared_ptr<State> fState;
    std::thread fThread;
};
