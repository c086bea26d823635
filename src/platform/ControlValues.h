#pragma once

#include <QCheckBox>

class QRadioButton;

// A check box that code may grey (SetCheckValue 2) but that the user only ticks or unticks: a
// click on a greyed box ticks it, and from then on it has two states again.
class OptionCheckBox : public QCheckBox {
    Q_OBJECT
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override;
};

// Check boxes and option buttons as the handlers see them: a check box's value is 0 unticked,
// 1 ticked or 2 greyed, and it counts as ticked only at 1.
int CheckValue(const QCheckBox* box);
void SetCheckValue(QCheckBox* box, int value); // other values fail with "Invalid property value"
bool IsTicked(const QCheckBox* box);

// Choosing an option button clears the others of its group; un-choosing one leaves the group
// with none chosen.
void SetOptionValue(QRadioButton* button, bool chosen);
