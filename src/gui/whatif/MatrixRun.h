#pragma once

#include "tariffs/TariffsFileImage.h"
#include "wizard/EstimateMatrix.h"

#include <QObject>

#include <memory>
#include <thread>
#include <vector>

namespace tarvex::gui {

// An estimate matrix run on a thread of its own for a window: progress and the end come back as signals on
// the window's thread; Cancel stops it after the estimates under way. Destroying the object cancels a run and
// waits for it.
class MatrixRun final : public QObject
{
    Q_OBJECT
public:
    explicit MatrixRun(QObject* parent = nullptr);
    ~MatrixRun() override;
    Q_DISABLE_COPY_MOVE(MatrixRun)

    // Starts estimating `calls` over `images`; false while another run goes on.
    bool start(QList<wizard::MatrixCall> calls, std::vector<tariffs::TariffsFileImage> images,
               wizard::EstimateMatrix::Options options);
    void cancel();
    bool running() const { return m_thread.joinable(); }

    // What the last run was given and gave; valid after `finished`.
    const QList<wizard::MatrixCall>& calls() const { return m_calls; }
    const std::vector<tariffs::TariffsFileImage>& images() const { return m_images; }
    const std::vector<wizard::MatrixCell>& cells() const { return m_cells; }

Q_SIGNALS:
    void progress(int done, int total);
    void finished(bool cancelled);

private:
    void join();

    QList<wizard::MatrixCall> m_calls;
    std::vector<tariffs::TariffsFileImage> m_images;
    std::vector<wizard::MatrixCell> m_cells;
    std::unique_ptr<wizard::EstimateMatrix> m_matrix;
    std::thread m_thread;
};

} // namespace tarvex::gui
