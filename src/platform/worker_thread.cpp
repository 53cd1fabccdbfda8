#include "platform/worker_thread.h"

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
