#include "slideshow/SlideshowController.h"

#include "app/Form1.h"

SlideshowController::SlideshowController(Form1& form, QObject* parent)
    : QObject(parent), m_form(form) {}
