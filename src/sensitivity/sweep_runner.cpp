/*
 * Runs a list of pending draws on a pool of threads. Each worker takes the next index from a
 * shared atomic counter, runs that draw, and hands it to the sink under a mutex, so the sink is
 * called by one thread at a time. A shared flag, set when the sink returns false, stops workers
 * from starting further draws.
 */
#include "sensitivity/sweep_runner.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

namespace parvane::sensitivity {

namespace {

// An exception from RunDraw becomes a failed outcome carrying its text, so one bad draw does not
// end its thread; the timing covers failed draws too.
FinishedDraw RunOne(const PreparedSweep& sweep, int draw) {
  FinishedDraw done;
  done.draw = draw;
  done.values = DrawValues(sweep.plan, sweep.dimensions, draw);
  const auto start = std::chrono::steady_clock::now();
  try {
    done.outcome = RunDraw(sweep.model, sweep.dimensions, done.values);
  } catch (const std::exception& e) {
    done.outcome = DrawOutcome{};
    done.outcome.message = std::string("the draw stopped: ") + e.what();
  }
  done.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return done;
}

}  // namespace

bool RunDraws(const PreparedSweep& sweep, const std::vector<int>& pending, int jobs, const DrawSink& sink) {
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopped{false};
  std::mutex sinkMutex;
  const auto worker = [&] {
    // next++ hands each index to exactly one worker; an index taken after a stop is not run.
    for (std::size_t k = next++; k < pending.size() && !stopped; k = next++) {
      const FinishedDraw done = RunOne(sweep, pending[k]);
      const std::lock_guard<std::mutex> lock(sinkMutex);
      // After a stop, draws that finish later are no longer passed to the sink.
      if (!stopped && !sink(done)) stopped = true;
    }
  };
  std::vector<std::thread> threads;
  // Starts jobs - 1 extra threads; with jobs of 1 or less, every draw runs on the calling thread.
  for (int t = 1; t < jobs; ++t) threads.emplace_back(worker);
  worker();  // this thread is one of the jobs
  for (std::thread& t : threads) t.join();
  return !stopped;
}

}  // namespace parvane::sensitivity
