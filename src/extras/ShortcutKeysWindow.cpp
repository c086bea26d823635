/*
 * A fixed-size dialog that lists the five show keys, each on its own label, with a Close button.
 * Sizes and places are given in twips and converted by twips::toPixels and twips::rect. The
 * constructor lays everything out and then calls load. load and closeClicked run their work as
 * labelled steps of an ErrorReport.
 */
#include "extras/ShortcutKeysWindow.h"

#include "platform/ErrorReport.h"
#include "platform/FormColours.h"
#include "platform/Twips.h"
#include "platform/WindowPointer.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace {

// "Form5.Form_Load": the window takes the program's colours and icon.
namespace load_label {
constexpr int kResetColours = 100;
constexpr int kSetIcon = 102;
} // namespace load_label

// "Form5.PushButton2_Click": Close.
namespace close_label {
constexpr int kClose = 100;
} // namespace close_label

} // namespace

ShortcutKeysWindow::ShortcutKeysWindow(Dialogs& dialogs, const QCursor& customPointer,
                                       QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_pointer(new WindowPointer(this)) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Shortcut Keys"));
    // 2760 by 2460 twips; the close button's bottom, at 1980 + 375 = 2355, fits inside.
    setFixedSize(twips::toPixels(2760), twips::toPixels(2460));
    const QString keys[] = {QStringLiteral("Z = Previous"), QStringLiteral("X = Play"),
                            QStringLiteral("C = Pause"), QStringLiteral("V = Stop"),
                            QStringLiteral("B = Next")};
    // Pointers to the public members, so that the loop fills keyLabel1 with "Z = Previous" through
    // keyLabel5 with "B = Next".
    QLabel** labels[] = {&keyLabel1, &keyLabel2, &keyLabel3, &keyLabel4, &keyLabel5};
    for (int i = 0; i < 5; ++i) {
        QLabel* label = new QLabel(keys[i], this);
        label->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        // Rows are 360 twips apart: the fifth label's top is at 120 + 360 × 4 = 1560.
        label->setGeometry(twips::rect(120, 120 + 360 * i, 2400, 255));
        m_pointer->watch(label, WindowPointer::Default);
        *labels[i] = label;
    }
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName(QStringLiteral("PushButton2"));
    closeButton->setGeometry(twips::rect(1440, 1980, 1200, 375));
    // The custom cursor is set before the watch that uses it; the labels keep the default pointer.
    m_pointer->setCustomCursor(customPointer);
    m_pointer->watch(closeButton, WindowPointer::Custom);
    connect(closeButton, &QPushButton::clicked, this, &ShortcutKeysWindow::closeClicked);
    load();
}

void ShortcutKeysWindow::load() {
    // Each step's label number names that step in the report.
    ErrorReport report(m_dialogs, QStringLiteral("Form5.Form_Load"), this);
    report.step(load_label::kResetColours, [this] { ResetFormColours(this); });
    report.step(load_label::kSetIcon, [this] { setWindowIcon(QApplication::windowIcon()); });
}

void ShortcutKeysWindow::closeClicked() {
    ErrorReport report(m_dialogs, QStringLiteral("Form5.PushButton2_Click"), this);
    report.step(close_label::kClose, [this] { accept(); });
}
