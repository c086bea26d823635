#include "app/Form1.h"
#include "app/ListCodec.h"
#include "platform/ErrorReport.h"
#include "platform/ListView.h"
#include "slideshow/SlideshowState.h"

#include <QApplication>
#include <QCloseEvent>

void Form1::closeEvent(QCloseEvent* event) {
    Form_QueryUnload();
    Form_Unload();
    event->accept();
}

void Form1::Form_QueryUnload() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.Form_QueryUnload"), this);
    report.step(
        110, [&] { SaveListSetting(m_services.settings, QStringLiteral("Videos"), *ListView1); });
    report.step(122, [&] {
        SaveListSetting(m_services.settings, QStringLiteral("Listview5"), *ListView5);
    });
    CommitPassword();
    report.step(124, [] { QCoreApplication::processEvents(); });
    report.step(126, [] { Slideshow().bStopSlideshow = true; });
    report.step(128, [] { QCoreApplication::processEvents(); });
    report.step(130, [] { QCoreApplication::processEvents(); });
}

void Form1::Form_Unload() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.Form_Unload"), this);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const QString name = window->objectName();
        if (name == QLatin1String("Form2") || name == QLatin1String("Form4"))
            report.step(106, [window] { window->close(); });
    }
    report.step(112, [] { QCoreApplication::quit(); });
}
