#pragma once

#include <QString>
#include <functional>

// Hears every warning the program logs, on whatever thread, while the log goes on as before.
// Qt has one message handler per process, so one watch at a time may live.
class WarningWatch {
public:
    explicit WarningWatch(std::function<void(const QString& line)> heard);
    ~WarningWatch();
    WarningWatch(const WarningWatch&) = delete;
    WarningWatch& operator=(const WarningWatch&) = delete;
};
