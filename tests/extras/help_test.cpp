#include "Form1Fixture.h"
#include "extras/Form5.h"
#include "extras/HelpTexts.h"
#include "platform/QtDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    void helpButtonsShowTheirTexts() {
        Form1Fixture fx;
        Form1& form = fx.load();
        form.PushButton6->click();
        form.PushButton9->click();
        QCOMPARE(fx.dialogs.boxes.size(), 2);
        const ScriptedDialogs::Box& help = fx.dialogs.boxes[0];
        QCOMPARE(help.text, HelpText());
        QCOMPARE(help.caption, QStringLiteral("Kestrelview"));
        QCOMPARE(help.buttons, MessageButtons::Ok);
        QVERIFY(help.text.startsWith(QStringLiteral("Most video file formats")));
        QVERIFY(help.text.endsWith(QStringLiteral("Questions? Please contact Team Ambertide at "
                                                  "https://www.ambertide.example/contact")));
        const QStringList lines = help.text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.count(QString()), 2);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[2],
                 QStringLiteral("In addition to video, this software also supports the display "
                                "of images."));
        QCOMPARE(fx.dialogs.boxes[1].text, PictureTimeText());
        QVERIFY(PictureTimeText().endsWith(QStringLiteral("shown in the slideshow?")));
    }

    void shortcutKeysWindowListsTheKeys() {
        Form1Fixture fx;
        Form1& form = fx.load();
        QStringList labels;
        QList<int> tops;
        QString caption;
        bool closedByItsButton = false;
        fx.dialogs.whileModal = [&](QDialog& dialog) {
            auto& keys = static_cast<Form5&>(dialog);
            caption = keys.windowTitle();
            for (QLabel* label :
                 {keys.Label1, keys.Label2, keys.Label3, keys.Label4, keys.Label5}) {
                labels << label->text();
                tops << label->y();
            }
            keys.PushButton2->click();
            closedByItsButton = !keys.isVisible();
        };
        form.PushButton8->click();
        form.PushButton8->click();
        QCOMPARE(fx.dialogs.modals.size(), 2);
        QCOMPARE(caption, QStringLiteral("Shortcut Keys"));
        const QStringList expected = {"Z = Previous", "X = Play", "C = Pause", "V = Stop",
                                      "B = Next"};
        QCOMPARE(labels, expected + expected);
        QVERIFY(std::is_sorted(tops.begin(), tops.begin() + 5));
        QVERIFY(closedByItsButton);
        QVERIFY(fx.dialogs.boxes.isEmpty());
    }

    void shortcutKeysWindowBlocksTheMainWindow() {
        Form1Fixture fx;
        QtDialogs realDialogs;
        fx.load();
        AppServices services{realDialogs, fx.settings(), fx.programFolder.path(), nullptr};
        Form1 form(services);
        form.Form_Load();
        form.show();
        bool blocked = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* keys = qobject_cast<Form5*>(modal);
            blocked = keys && keys->windowModality() == Qt::ApplicationModal;
            // Whatever came up modal is closed, so that a fault fails the test, not hangs it.
            if (keys)
                keys->PushButton2->click();
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        form.PushButton8->click();
        QVERIFY(blocked);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
