#pragma once

class QWidget;

// The window that a box or dialog meant for `owner` must belong to, to be seen and to take the
// keyboard: a shown window that stays on top (the fullscreen show) covers every other, and the
// window manager keeps only its own boxes in front of it. `owner` itself when no such window is
// shown, or when `owner` is that window or belongs to it already.
QWidget* OwnerInFront(QWidget* owner);
