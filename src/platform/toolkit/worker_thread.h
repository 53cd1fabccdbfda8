#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

// One thread that runs the tasks handed to it one after another, in the order given, while the
// caller goes on; each task's result, or the exception it threw, comes back through its future.
// The thread finishes what it was given before it stops. (Plain std::thread: the browser build's
// C++ library has no std::jthread.)
class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  template <class Result>
  std::future<Result> run(std::function<Result()> task) {
    auto packaged = std::make_shared<std::packaged_task<Result()>>(std::move(task));
    std::future<Result> result = packaged->get_future();
    {
      const std::lock_guard lock(fMutex);
      fTasks.emplace_back([packaged] { (*packaged)(); });
    }
    fWake.notify_one();
    return result;
  }

 private:
  static constexpr int BACKGROUND_NICENESS = 10;

  void work();

  std::mutex fMutex;
  std::condition_variable fWake;
  std::deque<std::function<void()>> fTasks;
  bool fStopping = false;
  std::thread fThread;
};
