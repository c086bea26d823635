#include "player/SizeablePlayerWindow.h"

#include "platform/AppServices.h"
#include "platform/ErrorReport.h"
#include "player/LockKeepsOnScreen.h"
#include "player/PasswordLock.h"

#include <QApplication>

namespace load_label {
// "Form4.Form_Load"
constexpr int kIcon = 100;
} // namespace load_label

SizeablePlayerWindow::SizeablePlayerWindow(AppServices& services)
    : PlayerWindow(services, QStringLiteral("Form4"), 8250, 6435, 9) {
    setWindowTitle(QStringLiteral("Form4"));
    setBlackBackground();
    // A window made for a locked show offers no way to put the show out of sight.
    if (PasswordLockIsOn(services.settings))
        setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    new LockKeepsOnScreen(this, services.settings);
    load();
}

void SizeablePlayerWindow::load() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form4.Form_Load"), this);
    report.step(load_label::kIcon, [&] { setWindowIcon(QApplication::windowIcon()); });
}
