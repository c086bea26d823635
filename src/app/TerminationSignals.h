#pragma once

class QWidget;

// Logout, kill and Ctrl+C close the window through its close box's path, so nothing is lost.
void CloseOnTerminationSignals(QWidget* window);
