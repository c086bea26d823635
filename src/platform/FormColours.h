#pragma once

class QWidget;

// Gives the window, and every option button, check box, frame and label on it, the system
// colour for button faces.
void ResetFormColours(QWidget* form);

// The designed look: a white background for the window and those same controls.
void SetDesignedWhite(QWidget* form);
