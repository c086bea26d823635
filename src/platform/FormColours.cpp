#include "platform/FormColours.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QRadioButton>
#include <QWidget>

namespace {

struct FormColours {
    QColor background;
    QColor text;
    QColor disabledText;
};

// A forced background takes its text colours with it: the user's colour scheme may draw
// captions near-white, which vanish on a forced white.
void setColours(QWidget* widget, const FormColours& colours) {
    QPalette palette = widget->palette();
    palette.setColor(widget->backgroundRole(), colours.background);
    // Only the captions' role: buttons, boxes and lists keep the scheme's colours.
    palette.setColor(QPalette::Active, QPalette::WindowText, colours.text);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colours.text);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colours.disabledText);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

bool takesFormColour(const QWidget* widget) {
    return qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
           qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QLabel*>(widget);
}

void colourForm(QWidget* form, const FormColours& colours) {
    setColours(form, colours);
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if (takesFormColour(child))
            setColours(child, colours);
    }
}

} // namespace

void ResetFormColours(QWidget* form) {
    const QPalette system = QGuiApplication::palette();
    colourForm(form, {system.color(QPalette::Active, QPalette::Button),
                      system.color(QPalette::Active, QPalette::ButtonText),
                      system.color(QPalette::Disabled, QPalette::ButtonText)});
}

void SetDesignedWhite(QWidget* form) {
    colourForm(form, {Qt::white, Qt::black, QColor(120, 120, 120)});
}
