#pragma once

#include <QStringList>
#include <optional>

// The names of the windows that the window manager stacks, bottom first, as it publishes them
// (_NET_CLIENT_LIST_STACKING); nothing when they cannot be read.
std::optional<QStringList> StackedWindowNames();

// Waits until the highest window whose name matches `upper` lies above every window whose name
// matches `lower`, both present; false when that does not come about.
bool WaitUntilStackedAbove(const QString& upper, const QString& lower, int milliseconds = 30000);
