#include "player/Form2.h"

#include "app/Form1.h"
#include "platform/ErrorReport.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QCursor>
#include <QRadioButton>

Form2::Form2(Form1& form) : PlayerWindow(form, QStringLiteral("Form2"), 8160, 6110, 12) {
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Slideshow"));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QApplication::palette().color(QPalette::WindowText));
    colours.setColor(QPalette::WindowText,
                     QApplication::palette().color(QPalette::HighlightedText));
    setPalette(colours);
    setAutoFillBackground(true);
    Form_Load();
}

void Form2::Form_Load() {
    ErrorReport report(m_form.services().dialogs, QStringLiteral("Form2.Form_Load"), this);
    report.step(100, [&] { setWindowIcon(QApplication::windowIcon()); });
    // The screen size in twips, taken as pixels, lies beyond the bottom-right corner, where
    // the pointer then rests out of the picture.
    report.step(102, [] { QCursor::setPos(twips::screenWidth(), twips::screenHeight()); });
}

void Form2::Form_Resize() {
    // Also in the fullscreen mode: the window manager maximises the window after the show has
    // sized the player, and the player must follow.
    if (m_form.Option1->isChecked() || m_form.Option2->isChecked())
        fitPlayer(200);
}
