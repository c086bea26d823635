/*
 * Drives the main window through MainWindowFixture, whose scripted dialogs record each message box
 * and run a hook while a modal dialog is open. The help buttons must each give one OK box with the
 * expected text. The shortcut keys window must list five keys from top to bottom and close by its
 * own button. With the real QtDialogs, that window must come up application-modal and leave no
 * modal widget once closed.
 */
#include "MainWindowFixture.h"
#include "extras/ShortcutKeysWindow.h"
#include "extras/HelpTexts.h"
#include "platform/QtDialogs.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    // Two clicks give two recorded boxes in click order: boxes[0] holds the general help and
    // boxes[1] the picture time text.
    void helpButtonsShowTheirTexts() {
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        form.helpButton->click();
        form.pictureTimeHelpButton->click();
        QCOMPARE(fx.dialogs.boxes.size(), 2);
        const ScriptedDialogs::Box& help = fx.dialogs.boxes[0];
        QCOMPARE(help.text, HelpText());
        QCOMPARE(help.caption, QStringLiteral("Kestrelview"));
        QCOMPARE(help.buttons, MessageButtons::Ok);
        QVERIFY(help.text.startsWith(QStringLiteral("Most video file formats")));
        QVERIFY(help.text.endsWith(QStringLiteral("Questions? Please contact Team Ambertide at "
                                                  "https://www.ambertide.example/contact")));
        // Five parts, two of them empty, with lines[0] and the closing line both non-empty. So the
        // text is three paragraphs separated by blank lines.
        const QStringList lines = help.text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.count(QString()), 2);
        QCOMPARE(lines.size(), 5);
        // Linux has no Windows Media Player: the help names mpv, whose engine plays here too.
        QCOMPARE(lines[0],
                 QStringLiteral("Most video file formats can be played with this software but not "
                                "all. If you are having problems playing a certain video format, "
                                "make sure you are able to open in successfully in mpv first. If "
                                "not able to open in mpv, please download and install the "
                                "appropriate codec (using a Google search if necessary). If you "
                                "are able to play the file successfully in mpv, you should be "
                                "able to play the video in this software."));
        QCOMPARE(lines[2],
                 QStringLiteral("In addition to video, this software also supports the display "
                                "of images."));
        QCOMPARE(fx.dialogs.boxes[1].text, PictureTimeText());
        QVERIFY(PictureTimeText().endsWith(QStringLiteral("shown in the slideshow?")));
    }

    // The hook runs during each opening, so two clicks append ten labels and ten tops. The caption
    // and closedByItsButton hold whatever the last opening left.
    void shortcutKeysWindowListsTheKeys() {
        MainWindowFixture fx;
        MainWindow& form = fx.load();
        QStringList labels;
        QList<int> tops;
        QString caption;
        bool closedByItsButton = false;
        fx.dialogs.whileModal = [&](QDialog& dialog) {
            auto& keys = static_cast<ShortcutKeysWindow&>(dialog);
            caption = keys.windowTitle();
            for (QLabel* label :
                 {keys.keyLabel1, keys.keyLabel2, keys.keyLabel3, keys.keyLabel4, keys.keyLabel5}) {
                labels << label->text();
                tops << label->y();
            }
            keys.closeButton->click();
            closedByItsButton = !keys.isVisible();
        };
        form.shortcutKeysButton->click();
        form.shortcutKeysButton->click();
        QCOMPARE(fx.dialogs.modals.size(), 2);
        QCOMPARE(caption, QStringLiteral("Shortcut Keys"));
        const QStringList expected = {"Z = Previous", "X = Play", "C = Pause", "V = Stop",
                                      "B = Next"};
        QCOMPARE(labels, expected + expected);
        // Only the first opening's tops are checked. Ascending tops mean the keys appear top to
        // bottom in the listed order.
        QVERIFY(std::is_sorted(tops.begin(), tops.begin() + 5));
        QVERIFY(closedByItsButton);
        // Opening the window must not also bring up a message box.
        QVERIFY(fx.dialogs.boxes.isEmpty());
    }

    // Uses a second MainWindow on the real QtDialogs, so the click runs the window's modal loop.
    // The zero-delay timer fires inside that loop, while the window is the active modal widget.
    void shortcutKeysWindowBlocksTheMainWindow() {
        MainWindowFixture fx;
        QtDialogs realDialogs;
        fx.load();
        AppServices services{realDialogs, fx.settings(), fx.programFolder.path(), nullptr,
                             fx.screenSaver};
        MainWindow form(services);
        form.load();
        form.show();
        bool blocked = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* keys = qobject_cast<ShortcutKeysWindow*>(modal);
            blocked = keys && keys->windowModality() == Qt::ApplicationModal;
            // Whatever came up modal is closed, so that a fault fails the test, not hangs it.
            if (keys)
                keys->closeButton->click();
            else if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        });
        form.shortcutKeysButton->click();
        QVERIFY(blocked);
        // Once the click returns, the window has closed and no modal widget is left.
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(HelpTest)
#include "help_test.moc"
