/*
 * Finds the window a box should belong to. First it walks up from the owner's window through the
 * windows that own it; if any of them is a shown stay-on-top window, the owner is kept. Otherwise
 * it prefers the active stay-on-top window, then the first one found.
 */
#include "platform/OwnerInFront.h"

#include <QApplication>
#include <QWidget>

namespace {

bool StaysInFront(const QWidget* window) {
    return window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

} // namespace

QWidget* OwnerInFront(QWidget* owner) {
    // Each step moves to the window of the parent widget, so a dialog owned by the show counts as
    // belonging to it.
    for (const QWidget* above = owner ? owner->window() : nullptr; above;
         above = above->parentWidget() ? above->parentWidget()->window() : nullptr) {
        if (StaysInFront(above))
            return owner;
    }
    QWidget* front = nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!StaysInFront(window))
            continue;
        if (window == QApplication::activeWindow())
            return window;
        if (!front)
            front = window;
    }
    return front ? front : owner;
}
