#pragma once

#include <functional>

class QObject;

// Logout, kill and Ctrl+C run `close` on the GUI thread, so that the window closes through its
// close box's path and nothing is lost. `context` owns the watch.
void CloseOnTerminationSignals(QObject* context, std::function<void()> close);
