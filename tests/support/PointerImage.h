#pragma once

// As Xlib names it, without Xlib's macros in every file that includes this one.
typedef struct _XDisplay Display;

// Whether the pointer the X server shows now has no visible pixel.
bool pointerHidden(Display* display);
