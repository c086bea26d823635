#pragma once

#include <QElapsedTimer>

// Lets the window handle pending events during a long operation. The first call serves at
// once; later calls serve only when a few milliseconds have passed since the last serving, so
// that the window stays responsive without the event loop slowing the work.
class EventPump {
public:
    void serve();

private:
    QElapsedTimer m_sinceServed;
};
