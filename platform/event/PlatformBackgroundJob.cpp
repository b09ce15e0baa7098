#include "platform/event/PlatformBackgroundJob.h"

#include "platform/event/PlatformEvent.h"

PlatformBackgroundJob::~PlatformBackgroundJob() {
    Cancel();
}

bool PlatformBackgroundJob::Start(Work work) {
    if (Busy() || !work) return false;
    auto state = std::make_shared<State>();
    fState = state;
    fThread = std::thread([this, state, work = std::move(work)] {
        std::function<void()> answer = work(state->cancel);
        // The job (this) is only touched on the main thread, and only while its answer
        // is still wanted: Cancel marks it dropped there before the job goes.
        PlatformEventPump::Shared().PostFromThread([this, state, answer = std::move(answer)] {
            if (state->dropped) return;
            Finish();
            if (answer) answer();
        });
    });
    return true;
}

void PlatformBackgroundJob::Finish() {
    if (fState) fState->dropped = true;
    fState.reset();
    if (fThread.joinable()) fThread.join();
}

void PlatformBackgroundJob::Cancel() {
    if (fState) fState->cancel = true;
    Finish();
}
