#include "platform/SlicedTask.h"

#include <QElapsedTimer>
#include <QTimer>

namespace {
// Short enough that a paint and the input waiting between two slices keep every pause of the
// window well below what a user notices.
constexpr qint64 kSliceMs = 10;
} // namespace

SlicedTask::SlicedTask(QList<Step> steps, QObject* parent)
    : QObject(parent), m_steps(std::move(steps)) {
    QTimer::singleShot(0, this, &SlicedTask::runSlice);
}

void SlicedTask::cancel() {
    m_cancelled = true;
}

void SlicedTask::runSlice() {
    QElapsedTimer slice;
    slice.start();
    while (!m_cancelled && m_next < m_steps.size() && slice.elapsed() < kSliceMs) {
        if (m_steps[m_next]())
            ++m_next;
    }
    if (!m_cancelled && m_next < m_steps.size())
        QTimer::singleShot(0, this, &SlicedTask::runSlice);
    else
        deleteLater();
}
