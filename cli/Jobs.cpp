#include "cli/Jobs.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <QThread>

int DefaultJobs() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void GradeInOrder(qsizetype Count, int Jobs, const TGradeOne& Grade, const TGraded& Done) {
    const qsizetype count = Count;
    const int threads = static_cast<int>(std::min<qsizetype>(std::max(Jobs, 1), count));
    if (threads <= 1) {
        for (qsizetype i = 0; i < count; ++i)
            Done(i, Grade(i));
        return;
    }
    // The workers take the files in order, but run no further ahead of the
    // writer than a few files each, so that the reports held stay few.
    const qsizetype lead = 4 * static_cast<qsizetype>(threads);
    std::mutex lock;
    std::condition_variable changed;
    struct TDone {
        TFileReport Report;
        std::exception_ptr Failure;
    };
    std::vector<std::optional<TDone>> ready(static_cast<std::size_t>(count));
    qsizetype next = 0, written = 0;
    const auto work = [&] {
        for (;;) {
            qsizetype index;
            {
                std::unique_lock<std::mutex> held(lock);
                changed.wait(held, [&] { return next >= count || next < written + lead; });
                if (next >= count)
                    return;
                index = next++;
            }
            TDone done;
            try {
                done.Report = Grade(index);
            } catch (...) {
                done.Failure = std::current_exception(); // thrown again in the files' order
            }
            {
                const std::lock_guard<std::mutex> held(lock);
                ready[static_cast<std::size_t>(index)] = std::move(done);
            }
            changed.notify_all();
        }
    };
    // Qt's threads, not bare ones: the font caches that measuring a line
    // leaves in each thread are then freed by the thread itself as it ends.
    // Windows frees a bare thread's later, on a watcher thread of Qt's, and
    // the heap was found corrupted there.
    std::vector<std::unique_ptr<QThread>> workers;
    for (int i = 0; i < threads; ++i) {
        workers.emplace_back(QThread::create(work));
        workers.back()->start();
    }
    const auto stop = [&] {
        {
            const std::lock_guard<std::mutex> held(lock);
            next = count;
        }
        changed.notify_all();
        for (const std::unique_ptr<QThread>& worker : workers)
            worker->wait();
    };
    try {
        for (qsizetype i = 0; i < count; ++i) {
            TDone done;
            {
                std::unique_lock<std::mutex> held(lock);
                changed.wait(held, [&] { return ready[static_cast<std::size_t>(i)].has_value(); });
                done = std::move(*ready[static_cast<std::size_t>(i)]);
                ready[static_cast<std::size_t>(i)].reset();
                written = i + 1;
            }
            changed.notify_all();
            if (done.Failure)
                std::rethrow_exception(done.Failure);
            Done(i, done.Report);
        }
    } catch (...) {
        stop(); // a writer that gives up, or an interrupt, must not leave the threads running
        throw;
    }
    stop();
}
