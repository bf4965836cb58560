#pragma once

#include <QThreadPool>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

// Runs the files of an export on worker threads: each job's preparation (the
// PNG encoding, the costly part) runs on any free thread while the caller
// goes on drawing, each job's commit (writing the file) runs one at a time in
// the order the jobs were handed in, and each result comes back on the
// caller's thread, again in that order, through collect() or waitForHead().
// At most a fixed number of jobs are under way, so the pictures held for them
// take bounded memory however long the run.
class OrderedWriter
{
public:
    using Prepare = std::function<void()>;
    using Commit = std::function<int()>;
    using Done = std::function<void(int)>;

    // threads 0: one fewer than the machine has cores, at least one.
    explicit OrderedWriter(int threads = 0);
    ~OrderedWriter();
    OrderedWriter(const OrderedWriter &) = delete;
    OrderedWriter &operator=(const OrderedWriter &) = delete;

    // Hands in a job; waits first for the oldest job when too many are under
    // way (its result is delivered then; full() tells beforehand). A job
    // whose preparation or commit runs out of memory gives failed as its
    // result.
    void submit(Prepare prepare, Commit commit, Done done, int failed);
    // Delivers the results of the finished jobs at the head of the line
    // without waiting.
    void collect();
    // Waits at most ms milliseconds for the oldest job, then delivers what
    // has finished.
    void waitForHead(int ms);
    // Jobs handed in whose results are not delivered yet.
    int pending() const { return int(m_line.size()); }
    // Whether the next submit would have to wait.
    bool full() const { return pending() >= m_limit; }

private:
    struct Slot
    {
        uint64_t ticket = 0;
        bool finished = false; // guarded by m_mutex
        int result = 0;
        Done done;
    };
    void deliverHead();

    QThreadPool m_pool;
    int m_limit = 1;
    std::mutex m_mutex;
    std::condition_variable m_turn;     // a commit finished: the next may run
    std::condition_variable m_finished; // a job finished
    uint64_t m_nextTicket = 0;
    uint64_t m_nextCommit = 0; // guarded by m_mutex
    std::deque<std::shared_ptr<Slot>> m_line; // caller's thread only
};
