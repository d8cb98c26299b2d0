/*
 * Runs an EstimateMatrix on a std::thread and passes its progress and its result back to this
 * object's thread through queued invocations. The calls and images stay in members so that the
 * matrix reads them and the window can read them after the run. The thread is joined either in the
 * queued finish handler or in the destructor after cancel.
 */
#include "MatrixRun.h"

namespace tarvex::gui {

MatrixRun::MatrixRun(QObject* parent) : QObject(parent) {}

MatrixRun::~MatrixRun()
{
    cancel();
    join();
}

void MatrixRun::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool MatrixRun::start(QList<wizard::MatrixCall> calls, std::vector<tariffs::TariffsFileImage> images,
                      wizard::EstimateMatrix::Options options)
{
    if (running())
        return false;
    m_calls = std::move(calls);
    m_images = std::move(images);
    m_cells.clear();
    m_matrix = std::make_unique<wizard::EstimateMatrix>(m_calls, m_images, std::move(options));
    m_thread = std::thread([this] {
        std::vector<wizard::MatrixCell> cells = m_matrix->run([this](int done, int total) {
            QMetaObject::invokeMethod(
                this, [this, done, total] { Q_EMIT progress(done, total); }, Qt::QueuedConnection);
        });
        const bool cancelled = m_matrix->cancelled();
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(cells), cancelled]() mutable {
                // The worker ends right after queueing this call, so the join is brief; running()
                // turns false before finished, so a slot can start another run.
                join();
                m_cells = std::move(result);
                Q_EMIT finished(cancelled);
            },
            Qt::QueuedConnection);
    });
    return true;
}

void MatrixRun::cancel()
{
    if (m_matrix)
        m_matrix->cancel();
}

} // namespace tarvex::gui
