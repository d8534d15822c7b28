#pragma once

#include <cstddef>
#include <functional>

/// Calls work(i) for every i below count, on at most threads threads at once (0: as many as the
/// cores), and returns when every call has. The calls for different i may run at once; an
/// exception thrown by one is passed on after all have ended.
void ForEachInParallel(std::size_t count, unsigned threads,
                       const std::function<void(std::size_t)>& work);

/// The threads ForEachInParallel uses for threads: threads itself, or the cores for 0.
unsigned ThreadsToUse(unsigned threads);
