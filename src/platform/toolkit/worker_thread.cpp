#include "platform/toolkit/worker_thread.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

WorkerThread::WorkerThread() : fThread([this] { work(); }) {}

WorkerThread::~WorkerThread() {
  {
    const std::lock_guard lock(fMutex);
    fStopping = true;
  }
  fWake.notify_one();
  fThread.join();
}

void WorkerThread::work() {
#ifdef __linux__
  // Background work takes the time the caller's thread leaves over rather than sharing a busy
  // core with it evenly.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), BACKGROUND_NICENESS);
#endif
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(fMutex);
      fWake.wait(lock, [this] { return fStopping || !fTasks.empty(); });
      // Stopping waits for the tasks already handed over: their futures may still be awaited.
      if (fTasks.empty()) return;
      task = std::move(fTasks.front());
      fTasks.pop_front();
    }
    task();
  }
}
