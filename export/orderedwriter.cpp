#include "export/orderedwriter.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <new>

OrderedWriter::OrderedWriter(int threads)
{
    if (threads <= 0)
        threads = std::max(1, QThread::idealThreadCount() - 1);
    m_pool.setMaxThreadCount(threads);
    // Two jobs per thread: a thread that finishes finds the next picture
    // waiting, and the pictures held stay a few members' worth.
    m_limit = 2 * threads;
}

OrderedWriter::~OrderedWriter()
{
    // Results nobody collects any more are dropped; the jobs still finish,
    // since they use this object's lock and counters.
    m_pool.waitForDone();
}

void OrderedWriter::submit(Prepare prepare, Commit commit, Done done, int failed)
{
    while (int(m_line.size()) >= m_limit)
        deliverHead();
    auto slot = std::make_shared<Slot>();
    slot->ticket = m_nextTicket++;
    slot->done = std::move(done);
    m_line.push_back(slot);
    // The pool starts its jobs in the order they came: when a job waits for
    // its turn to commit, the jobs before it are running or done.
    m_pool.start([this, slot, prepare = std::move(prepare), commit = std::move(commit), failed] {
        bool ok = true;
        try {
            if (prepare)
                prepare();
        } catch (const std::bad_alloc &) {
            ok = false;
        }
        {
            std::unique_lock lock(m_mutex);
            m_turn.wait(lock, [&] { return m_nextCommit == slot->ticket; });
        }
        int result = failed;
        if (ok) {
            try {
                result = commit();
            } catch (const std::bad_alloc &) {
                result = failed;
            }
        }
        {
            std::lock_guard lock(m_mutex);
            slot->result = result;
            slot->finished = true;
            ++m_nextCommit;
        }
        m_turn.notify_all();
        m_finished.notify_all();
    });
}

void OrderedWriter::waitForHead(int ms)
{
    if (m_line.empty())
        return;
    const std::shared_ptr<Slot> head = m_line.front();
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait_for(lock, std::chrono::milliseconds(ms), [&] { return head->finished; });
    }
    collect();
}

void OrderedWriter::deliverHead()
{
    const std::shared_ptr<Slot> head = m_line.front();
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [&] { return head->finished; });
    }
    m_line.pop_front();
    if (head->done)
        head->done(head->result);
}

void OrderedWriter::collect()
{
    while (!m_line.empty()) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_line.front()->finished)
                return;
        }
        deliverHead();
    }
}
