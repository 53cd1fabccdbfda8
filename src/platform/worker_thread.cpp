#include "platform/worker_thread.h"

WorkerThread::WorkerThread() : fThread([this](const std::stop_token& stop) { work(stop); }) {}

WorkerThread::~WorkerThread() {
  fThread.request_stop();
  fThread.join();
}

void WorkerThread::work(const std::stop_token& stop) {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(fMutex);
      // Stopping waits for the tasks already handed over: their futures are still awaited.
      fWake.wait(lock, stop, [this] { return !fTasks.empty(); });
      if (fTasks.empty()) return;
      task = std::move(fTasks.front());
      fTasks.pop_front();
    }
    task();
  }
}
