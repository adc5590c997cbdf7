/*
 * Runs jobs on a fixed number of threads. Each thread has its own ImagingContext and takes picture
 * indices from a shared atomic counter. Each outcome is stored in its own slot under a mutex. The
 * calling thread waits on a condition variable for slots 0, 1, 2 … in turn and delivers each one
 * outside the lock.
 */
#include "WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace kelmo::imaging {

WorkerPool::WorkerPool(unsigned threadCount, ImagingContext::Options options)
    : threadCount_(threadCount ? threadCount : std::max(1u, std::thread::hardware_concurrency()))
    , options_(options)
{
}

void WorkerPool::run(std::size_t count, const Job &job, const Delivery &deliver) const
{
    std::vector<std::optional<PictureOutcome>> outcomes(count);
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> abandoned{false};

    auto work = [&] {
        ImagingContext context(options_);
        for (std::size_t index; !abandoned && (index = next++) < count;) {
            PictureOutcome outcome;
            try {
                outcome = job(context, index);
            } catch (const std::exception &error) {
                outcome.failure = error.what();
            } catch (...) {
                outcome.failure = "unexpected error";
            }
            {
                std::lock_guard lock(mutex);
                outcomes[index] = std::move(outcome);
            }
            ready.notify_one();
        }
    };

    std::vector<std::jthread> threads;
    // No more threads than jobs; a count of 0 starts none and delivers nothing.
    const std::size_t workers = std::min<std::size_t>(threadCount_, count);
    for (std::size_t i = 0; i < workers; ++i)
        threads.emplace_back(work);

    try {
        for (std::size_t index = 0; index < count; ++index) {
            PictureOutcome outcome;
            {
                std::unique_lock lock(mutex);
                ready.wait(lock, [&] { return outcomes[index].has_value(); });
                outcome = std::move(*outcomes[index]);
            }
            deliver(index, outcome);
        }
    } catch (...) {
        abandoned = true;
        // Destroying the jthreads joins them. Once abandoned is set, workers take no new indices,
        // though each finishes the job it has in hand.
        threads.clear();
        throw;
    }
}

} // namespace kelmo::imaging
