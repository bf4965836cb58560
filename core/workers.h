#pragma once

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

// Runs `work` on `threads` threads (the calling one included) and returns
// when all have finished. The workers are meant to share their chunks
// through a counter, so when the system refuses a thread the others simply
// take its share.
template<typename Work>
void RunWorkers(int threads, Work work)
{
    std::vector<std::jthread> helpers;
    helpers.reserve(size_t(std::max(threads - 1, 0)));
    try {
        for (int i = 1; i < threads; ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error &) {
    }
    work();
}
