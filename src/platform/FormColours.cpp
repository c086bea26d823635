#include "platform/FormColours.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QWidget>

namespace {

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

bool takesFormColour(const QWidget* widget) {
    return qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
           qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QLabel*>(widget);
}

void colourForm(QWidget* form, const QColor& colour) {
    setBackground(form, colour);
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if (takesFormColour(child))
            setBackground(child, colour);
    }
}

} // namespace

void ResetFormColours(QWidget* form) {
    colourForm(form, QGuiApplication::palette().color(QPalette::Active, QPalette::Button));
}

void SetDesignedWhite(QWidget* form) {
    colourForm(form, Qt::white);
}
