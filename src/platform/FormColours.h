#pragma once

class QColor;
class QWidget;

// Gives the window, and every option button, check box, frame and label on it, the system
// colour for button faces, with the system's text colour for it.
void ResetFormColours(QWidget* form);

// The designed look: a white background for the window and those same controls, with black
// captions whatever the colour scheme.
void SetDesignedWhite(QWidget* form);

// The system's menu-text colour, for a strip under white text: the scheme's text colour, or,
// when that is the lighter one as in a dark scheme, its window colour.
QColor MenuTextBackground();
