#include "shared/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

/// Threads that allocate side by side grow their heaps often, and each growth waits on the one
/// lock of the address space: a larger step each time keeps them off it. Pages not touched take
/// no memory.
void GrowHeapsInLargeSteps() {
#if defined(__GLIBC__)
    static std::once_flag once;
    std::call_once(once, [] { mallopt(M_TOP_PAD, 16 << 20); });
#endif
}

}  // namespace

unsigned ThreadsToUse(unsigned threads) {
    if (threads > 0) return threads;
    return std::max(1u, std::thread::hardware_concurrency());
}

void ForEachInParallel(std::size_t count, unsigned threads,
                       const std::function<void(std::size_t)>& work) {
    const std::size_t workers = std::min<std::size_t>(ThreadsToUse(threads), count);
    if (workers <= 1) {
        for (std::size_t i = 0; i < count; ++i) work(i);
        return;
    }
    GrowHeapsInLargeSteps();
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto run = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < workers; ++t) pool.emplace_back(run);
    run();
    for (std::thread& thread : pool) thread.join();
    if (failure) std::rethrow_exception(failure);
}
