#pragma once

#include "ImagingContext.h"
#include "PictureJobs.h"

#include <cstddef>
#include <functional>

namespace kelmo::imaging {

// Runs one job per picture on a few threads, each with its own ImagingContext, and hands the
// outcomes to a callback on the calling thread strictly in picture order, each as soon as it and
// all before it are done. A job that throws yields a failed outcome; if the callback throws, the
// remaining jobs are abandoned and the exception is rethrown after the threads have stopped.
class WorkerPool {
public:
    using Job = std::function<PictureOutcome(ImagingContext &context, std::size_t index)>;
    using Delivery = std::function<void(std::size_t index, PictureOutcome &outcome)>;

    // threadCount 0 means one thread per processor core.
    explicit WorkerPool(unsigned threadCount = 0, ImagingContext::Options options = {});

    unsigned threadCount() const { return threadCount_; }

    void run(std::size_t count, const Job &job, const Delivery &deliver) const;

private:
    unsigned threadCount_;
    ImagingContext::Options options_;
};

} // namespace kelmo::imaging
