#pragma once

#include <QString>
#include <cstdint>

// What the parts of one running show share: its windows, their keys and clicks, and its cut
// timers. Each show has its own.
struct ShowState {
    bool stopRequested = false;
    std::int32_t stopAtSeconds = 0; // where the play length or the picture time cuts the item
    QString currentFile;
};
