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
    // The field that a check box or option button draws its state in, and its mark.
    QColor field;
    QColor mark;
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

// The state field goes with the background too: the scheme's own field, near-black in a dark
// scheme, would show an unticked box on a forced white as a solid square.
void setFieldColours(QWidget* widget, const FormColours& colours) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colours.field);
    palette.setColor(QPalette::Active, QPalette::Text, colours.mark);
    palette.setColor(QPalette::Inactive, QPalette::Text, colours.mark);
    palette.setColor(QPalette::Disabled, QPalette::Text, colours.disabledText);
    widget->setPalette(palette);
}

bool hasStateField(const QWidget* widget) {
    return qobject_cast<const QRadioButton*>(widget) || qobject_cast<const QCheckBox*>(widget);
}

bool takesFormColour(const QWidget* widget) {
    return hasStateField(widget) || qobject_cast<const QGroupBox*>(widget) ||
           qobject_cast<const QLabel*>(widget);
}

void colourForm(QWidget* form, const FormColours& colours) {
    setColours(form, colours);
    for (QWidget* child : form->findChildren<QWidget*>()) {
        if (takesFormColour(child))
            setColours(child, colours);
        if (hasStateField(child))
            setFieldColours(child, colours);
    }
}

} // namespace

void ResetFormColours(QWidget* form) {
    const QPalette system = QGuiApplication::palette();
    colourForm(form, {system.color(QPalette::Active, QPalette::Button),
                      system.color(QPalette::Active, QPalette::ButtonText),
                      system.color(QPalette::Disabled, QPalette::ButtonText),
                      system.color(QPalette::Active, QPalette::Base),
                      system.color(QPalette::Active, QPalette::Text)});
}

void SetDesignedWhite(QWidget* form) {
    colourForm(form, {Qt::white, Qt::black, QColor(120, 120, 120), Qt::white, Qt::black});
}

QColor MenuTextBackground() {
    const QPalette system = QGuiApplication::palette();
    const QColor text = system.color(QPalette::Active, QPalette::WindowText);
    const QColor window = system.color(QPalette::Active, QPalette::Window);
    return text.lightness() <= window.lightness() ? text : window;
}
