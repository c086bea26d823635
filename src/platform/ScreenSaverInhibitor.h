#pragma once

// Keeps the session's screen saver and display power saving off while something is shown that
// nobody interacts with. Holding twice is holding once.
class ScreenSaverInhibitor {
public:
    virtual ~ScreenSaverInhibitor() = default;

    virtual void hold() = 0;
    virtual void release() = 0;
};
