#include "vault_worker.h"

#include <QMutexLocker>
#include <QThread>
#include <exception>

namespace lonta {

VaultWorker::VaultWorker(QObject* parent)
    : QObject(parent)
{
    m_thread = QThread::create([this] { runLoop(); });
    m_thread->setObjectName(QStringLiteral("lonta-vault"));
    m_thread->start();
}

VaultWorker::~VaultWorker()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_wake.wakeAll();
    }
    m_thread->wait();
    delete m_thread;
}

void VaultWorker::post(Task task, Done done)
{
    ++m_outstanding;
    QMutexLocker lock(&m_mutex);
    m_queue.push_back({std::move(task), std::move(done)});
    m_wake.wakeOne();
}

void VaultWorker::runLoop()
{
    for (;;) {
        Job job;
        {
            QMutexLocker lock(&m_mutex);
            while (m_queue.empty() && !m_stopping)
                m_wake.wait(&m_mutex);
            if (m_queue.empty())
                return; // stopping, and everything posted has run
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }

        vault::CommandResult result;
        try {
            result = job.task();
        } catch (const std::exception& e) {
            // A command that throws must not take the thread (and every later
            // command) down with it; the caller sees the reason as a failure.
            result = vault::CommandResult::failure(e.what());
        } catch (...) {
            result = vault::CommandResult::failure({});
        }
        job.task = nullptr; // drops the task's copies of its arguments here, not on another thread

        QMetaObject::invokeMethod(
            this,
            [this, done = std::move(job.done), result = std::move(result)]() mutable {
                --m_outstanding;
                if (done)
                    done(std::move(result));
            },
            Qt::QueuedConnection);
    }
}

} // namespace lonta
