#pragma once

#include <QList>
#include <QObject>
#include <functional>

// Runs long work on the window's thread in slices: each turn of the event loop runs steps for a
// few milliseconds, then lets pending events run, so the window paints and answers meanwhile.
// Goes away once its last step has finished, or with its parent.
class SlicedTask : public QObject {
public:
    // Called again and again until it returns true; each call does a small part of the work.
    using Step = std::function<bool()>;

    // The first slice runs at the next turn of the event loop.
    SlicedTask(QList<Step> steps, QObject* parent);

    // No step runs after the one under way, if any; safe from inside a step, which may serve
    // events (a close among them) before it returns.
    void cancel();

private:
    void runSlice();

    QList<Step> m_steps;
    qsizetype m_next = 0;
    bool m_cancelled = false;
};
