/*
 * Maps check boxes to the values 0, 1 and 2 and option buttons to a flag. It also makes a box that
 * code greyed go back to two states when clicked.
 */
#include "platform/ControlValues.h"

#include "platform/Failure.h"

#include <QRadioButton>

void OptionCheckBox::nextCheckState() {
    // In Qt, setting PartiallyChecked makes the box tri-state. Dropping that first keeps the
    // default toggle between ticked and unticked.
    const bool greyed = checkState() == Qt::PartiallyChecked;
    setTristate(false);
    if (greyed)
        setCheckState(Qt::Checked);
    else
        QCheckBox::nextCheckState();
}

int CheckValue(const QCheckBox* box) {
    switch (box->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    case Qt::Unchecked:
        break;
    }
    return 0;
}

void SetCheckValue(QCheckBox* box, int value) {
    switch (value) {
    case 0:
        box->setCheckState(Qt::Unchecked);
        break;
    case 1:
        box->setCheckState(Qt::Checked);
        break;
    case 2:
        box->setCheckState(Qt::PartiallyChecked);
        break;
    default:
        throw Failure(QStringLiteral("Invalid property value"));
    }
}

bool IsTicked(const QCheckBox* box) {
    return box->checkState() == Qt::Checked;
}

void SetOptionValue(QRadioButton* button, bool chosen) {
    // Un-choosing a button that is already clear changes nothing.
    if (chosen || !button->isChecked()) {
        button->setChecked(chosen);
        return;
    }
    // An exclusive button refuses to be cleared by itself.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}
