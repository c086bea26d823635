// The toolkit's boxes as the program shows them: their texts, read from the shown labels and
// from the screen.
#include "extras/HelpTexts.h"
#include "platform/QtDialogs.h"

#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

namespace {

// Runs `look` on the box that comes up modal, then closes it.
void whileModal(const std::function<void(QDialog&)>& look) {
    QTimer::singleShot(0, [look] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        look(*dialog);
        dialog->reject();
    });
}

// The rows of `image` that hold text, as runs: one run a line.
QList<QPair<int, int>> textLines(const QImage& image, QRgb background) {
    QList<QPair<int, int>> lines;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = qGray(image.pixel(x, y)) < qGray(background) - 60;
        if (ink && (lines.isEmpty() || lines.last().second != y - 1))
            lines.append({y, y});
        else if (ink)
            lines.last().second = y;
    }
    return lines;
}

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void inputBoxShowsLineBreaks() {
        QtDialogs dialogs;
        QString shown;
        whileModal([&](QDialog& dialog) {
            for (QLabel* label : dialog.findChildren<QLabel*>())
                shown += label->text();
        });
        dialogs.inputBox(nullptr, QStringLiteral("Extension:\r\r(* for all)\r\nnext"),
                         QStringLiteral("Kestrelview"), QStringLiteral("*"));
        QCOMPARE(shown, QStringLiteral("Extension:\n\n(* for all)\nnext"));
    }

    // The help's last line is the contact address, whole: a wrap inside it (after "https://")
    // leaves a narrower last line.
    void helpKeepsTheContactAddressOnOneLine() {
        QtDialogs dialogs;
        int lastLineWidth = -1;
        int addressWidth = 0;
        whileModal([&](QDialog& dialog) {
            auto* text = dialog.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            if (!text)
                return;
            const QImage shown = text->grab().toImage();
            const QRgb background = shown.pixel(0, 0);
            const QList<QPair<int, int>> lines = textLines(shown, background);
            if (lines.isEmpty())
                return;
            int left = shown.width();
            int right = -1;
            for (int y = lines.last().first; y <= lines.last().second; ++y)
                for (int x = 0; x < shown.width(); ++x)
                    if (qGray(shown.pixel(x, y)) < qGray(background) - 60) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            lastLineWidth = right - left + 1;
            addressWidth = QFontMetrics(text->font())
                               .boundingRect(QStringLiteral("https://www.ambertide.example/contact"))
                               .width();
        });
        dialogs.messageBox(nullptr, HelpText(), MessageButtons::Ok, MessageIcon::None,
                           QStringLiteral("Kestrelview"));
        QVERIFY2(std::abs(lastLineWidth - addressWidth) <= 2,
                 qPrintable(QStringLiteral("last line %1 pixels wide, the address %2")
                                .arg(lastLineWidth)
                                .arg(addressWidth)));
    }
};

QTEST_MAIN(QtDialogsTest)
#include "qt_dialogs_xvfb_test.moc"
