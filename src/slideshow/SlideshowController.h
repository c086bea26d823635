#pragma once

#include <QObject>

class Form1;

// Starts and runs slideshows from the main window's Start Slideshow button.
class SlideshowController : public QObject {
    Q_OBJECT
public:
    explicit SlideshowController(Form1& form, QObject* parent = nullptr);

private:
    Form1& m_form;
};
