// The program itself under a window manager, driven with the pointer and the keys as a person
// drives it; what it shows is read back from the screen. Where a control lies is taken from the
// same main window built here, on the same display and with the same fonts.
#include "GeneratedMedia.h"
#include "MainWindowFixture.h"
#include "RunningProgram.h"
#include "ScreenContrast.h"
#include "TempSettings.h"
#include "extras/ShortcutKeysWindow.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyleOptionGroupBox>
#include <QtTest>

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

// The columns that hold text (anything that stands out from the background), first to last.
std::pair<int, int> inkColumns(const QImage& image) {
    const QRgb background = mostCommonColour(image);
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (contrast(image.pixel(x, y), background) > 1.5) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

QRect inWindow(const QWidget* control, const QRect& rect) {
    return rect.translated(control->mapTo(control->window(), QPoint(0, 0)));
}

QRect inWindow(const QWidget* control) {
    return inWindow(control, control->rect());
}

// What a check box or option button writes its caption in, without its indicator.
QRect captionOf(const QAbstractButton* button) {
    const bool check = qobject_cast<const QCheckBox*>(button);
    const int indicator =
        button->style()->pixelMetric(check ? QStyle::PM_IndicatorWidth
                                           : QStyle::PM_ExclusiveIndicatorWidth) +
        button->style()->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                           : QStyle::PM_RadioButtonLabelSpacing);
    return inWindow(button, button->rect().adjusted(indicator, 0, 0, 0));
}

QRect captionOf(const QGroupBox* frame) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.textAlignment = frame->alignment();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.lineWidth = 1;
    return inWindow(frame, frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                          QStyle::SC_GroupBoxLabel, frame));
}

// Where a check box or option button draws its state.
QRect indicatorOf(const QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const bool check = qobject_cast<const QCheckBox*>(button);
    return inWindow(button, button->style()->subElementRect(check ? QStyle::SE_CheckBoxIndicator
                                                                  : QStyle::SE_RadioButtonIndicator,
                                                            &option, button));
}

QImage grab(const QString& window, const QRect& rect = QRect(0, 0, -1, -1)) {
    return QGuiApplication::primaryScreen()
        ->grabWindow(window.toULongLong(), rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool pointTo(const QString& window, const QPoint& at) {
    return xdotool({"mousemove", "--sync", "--window", window, QString::number(at.x()),
                    QString::number(at.y())})
        .has_value();
}

bool clickAt(const QString& window, const QPoint& at) {
    return pointTo(window, at) && xdotool({"click", "1"});
}

// The pointer image that the X server shows now.
struct ShownPointer {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    QRgb centre = 0;
    bool operator==(const ShownPointer&) const = default;
};

ShownPointer shownPointer() {
    ShownPointer shown;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return shown;
    int eventBase = 0;
    int errorBase = 0;
    if (XFixesQueryExtension(display, &eventBase, &errorBase)) {
        if (XFixesCursorImage* image = XFixesGetCursorImage(display)) {
            shown = {image->width, image->height, image->xhot, image->yhot,
                     QRgb(image->pixels[image->width * (image->height / 2) + image->width / 2])};
            XFree(image);
        }
    }
    XCloseDisplay(display);
    return shown;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void captionsReadUnderADarkColourScheme();
    void tickedStateReadsInEveryScheme_data();
    void tickedStateReadsInEveryScheme();
    void handPointerShowsOverEveryPushButton();
    void greyedCheckBoxTakesTwoStatesOnceClicked();
    void buttonClickedAwayFromABadNumberIsDrawnReleased();
    void enterStartsTheShow();
    void pictureTimeBoxLeavesItsCaptionWhole();
    void everyControlReachableAtDoubleScale();

private:
    // Waits until the program's window is painted.
    bool painted(RunningProgram& program) const;

    QProcess m_windowManager;
    // The same main window as the program's, for where its controls lie.
    MainWindowFixture m_layout;
};

void MainWindowTest::initTestCase() {
    m_layout.load();
    m_windowManager.start(QStringLiteral("openbox"), {});
    QVERIFY(m_windowManager.waitForStarted());
}

void MainWindowTest::cleanupTestCase() {
    m_windowManager.kill();
    m_windowManager.waitForFinished();
}

bool MainWindowTest::painted(RunningProgram& program) const {
    // Painted once the Start button stands out from the window's white.
    const QPoint start = inWindow(m_layout.form->startButton).center();
    return QTest::qWaitFor(
        [&] {
            const QImage shown = grab(program.mainWindow());
            return !shown.isNull() && shown.rect().contains(start) &&
                   shown.pixel(start) != shown.pixel(2, 2);
        },
        60000);
}

// With a dark scheme (here KDE's, as a KDE session gives it) every caption on the forced white
// backgrounds must still be readable.
void MainWindowTest::captionsReadUnderADarkColourScheme() {
    TempSettings settings;
    const QProcessEnvironment dark = colourSchemeEnvironment(settings, ColourScheme::Dark);
    RunningProgram program(dark);
    QVERIFY(program.start());
    QVERIFY(painted(program));
    const QImage shown = grab(program.mainWindow());
    // The scheme did reach the program: its buttons are dark.
    const QRect help = inWindow(m_layout.form->helpButton);
    QVERIFY(luminance(shown.pixel(help.left() + 5, help.center().y())) < 0.1);

    MainWindow& form = *m_layout.form;
    QList<QPair<QString, QRect>> captions;
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>())
        if (!qobject_cast<QPushButton*>(button))
            captions.append({button->text(), captionOf(button)});
    for (QGroupBox* frame : form.findChildren<QGroupBox*>())
        captions.append({frame->title(), captionOf(frame)});
    // The label's words left of the box that stands in its line.
    QRect label = inWindow(form.pictureTimeLabel);
    label.setRight(inWindow(form.pictureTimeEdit).left() - 1);
    captions.append({form.pictureTimeLabel->text(), label});
    QCOMPARE(captions.size(), 19);
    for (const auto& [text, rect] : captions) {
        const double ratio = textContrast(shown.copy(rect));
        QVERIFY2(ratio >= 4.5,
                 qPrintable(QStringLiteral("\"%1\": contrast %2").arg(text).arg(ratio)));
    }
}

void MainWindowTest::tickedStateReadsInEveryScheme_data() {
    QTest::addColumn<ColourScheme>("scheme");
    QTest::newRow("light") << ColourScheme::Light;
    QTest::newRow("dark") << ColourScheme::Dark;
}

// Each check box and option button, ticked and unticked, under the scheme: an unticked one
// shows a field as light as the form around it, and its tick stands out of that field.
void MainWindowTest::tickedStateReadsInEveryScheme() {
    QFETCH(ColourScheme, scheme);
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Infinite Loop=0\nOption1=True\nOption4=True\n"));
    RunningProgram program(colourSchemeEnvironment(settings, scheme));
    QVERIFY(program.start());
    QVERIFY(painted(program));
    const QString window = program.mainWindow();
    MainWindow& form = *m_layout.form;
    // The scheme did reach the program: its buttons take the scheme's face.
    const QRect help = inWindow(form.helpButton);
    const double face = luminance(grab(window).pixel(help.left() + 5, help.center().y()));
    QVERIFY(scheme == ColourScheme::Dark ? face < 0.1 : face > 0.5);
    // Clear of every control, so that no indicator shows the pointer over it.
    const QPoint away = inWindow(form.playModeFrame).bottomRight() - QPoint(8, 8);
    QVERIFY(pointTo(window, away));

    struct Shown {
        QImage unticked;
        QImage ticked;
    };
    QMap<QAbstractButton*, Shown> shown;
    const auto record = [&](QAbstractButton* button, bool ticked) {
        const QImage now = grab(window, indicatorOf(button));
        (ticked ? shown[button].ticked : shown[button].unticked) = now;
    };
    const auto click = [&](QAbstractButton* button) {
        const QRect indicator = indicatorOf(button);
        const QImage before = grab(window, indicator);
        if (!clickAt(window, indicator.center()) || !pointTo(window, away))
            return false;
        // Changed, and drawn the same twice: no longer lit by the pointer that left it.
        QImage last;
        return QTest::qWaitFor(
            [&] {
                const QImage now = grab(window, indicator);
                const bool settled = now != before && now == last;
                last = now;
                return settled;
            },
            20000);
    };

    const QList<QAbstractButton*> checks = {form.randomStartCheck, form.loopCheck, form.muteCheck,
                                            form.passwordCheck, form.playLengthCheck};
    for (QAbstractButton* check : checks)
        record(check, false);
    for (QAbstractButton* option :
         {form.sizeableModeOption, form.severalWindowsModeOption, form.inOrderOption})
        record(option, false);
    record(form.fullscreenModeOption, true);
    record(form.randomOrderOption, true);
    for (QAbstractButton* button :
         checks + QList<QAbstractButton*>{form.sizeableModeOption, form.inOrderOption}) {
        QVERIFY2(click(button), qPrintable(button->objectName()));
        record(button, true);
    }
    record(form.fullscreenModeOption, false);
    record(form.randomOrderOption, false);
    QVERIFY(click(form.severalWindowsModeOption));
    record(form.severalWindowsModeOption, true);
    QCOMPARE(shown.size(), 10);

    const QRgb formColour = grab(window).pixel(2, 2);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const QImage& unticked = it->unticked;
        const QImage& ticked = it->ticked;
        QVERIFY(!unticked.isNull() && unticked.size() == ticked.size());
        const QPoint centre = unticked.rect().center();
        const double field = contrast(unticked.pixel(centre), formColour);
        double tick = 1;
        for (int y = 0; y < ticked.height(); ++y)
            for (int x = 0; x < ticked.width(); ++x)
                tick = std::max(tick, contrast(ticked.pixel(x, y), unticked.pixel(x, y)));
        const QString name = it.key()->objectName();
        qInfo("%s: field against the form %.2f, tick %.2f", qPrintable(name), field, tick);
        QVERIFY2(field < 1.5, qPrintable(name + QStringLiteral(": the unticked field is dark")));
        QVERIFY2(tick >= 4.5, qPrintable(name + QStringLiteral(": the tick does not stand out")));
    }
}

// The hand of HAND-M.CUR shows while the pointer moves over a push button, also inside a frame,
// and the default pointer over a frame.
void MainWindowTest::handPointerShowsOverEveryPushButton() {
    QTemporaryDir programFolder;
    const QString copy = programFolder.filePath(QStringLiteral("kestrelview"));
    QVERIFY(QFile::copy(QStringLiteral(KV_PROGRAM), copy));
    QImage hand(32, 32, QImage::Format_ARGB32);
    hand.fill(QColor(255, 0, 0));
    const QString cursorFile = programFolder.filePath(QStringLiteral("HAND-M.CUR"));
    QVERIFY(QImageWriter(cursorFile, "ico").write(hand));
    {
        // An icon file becomes a cursor file by its type and the hot spot in its entry.
        QFile file(cursorFile);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        bytes[2] = 2;
        bytes[10] = 5;
        bytes[12] = 7;
        file.seek(0);
        file.write(bytes);
    }
    TempSettings settings;
    RunningProgram program(settings.programEnvironment(), copy);
    QVERIFY(program.start());
    QVERIFY(painted(program));
    const QString window = program.mainWindow();
    MainWindow& form = *m_layout.form;

    const auto moveAcross = [&](QWidget* control) {
        const QRect area = inWindow(control);
        return pointTo(window, area.center()) && pointTo(window, area.center() + QPoint(3, 1));
    };
    const auto showsHand = [] {
        ShownPointer shown = shownPointer();
        shown.centre |= 0xff000000;
        return shown == ShownPointer{32, 32, 5, 7, qRgb(255, 0, 0)};
    };
    QVERIFY(moveAcross(form.helpButton));
    QVERIFY2(QTest::qWaitFor(showsHand, 20000), "no hand over Help");
    QVERIFY(moveAcross(form.playModeFrame));
    QVERIFY2(QTest::qWaitFor([&] { return !showsHand(); }, 20000), "the hand stays over a frame");
    QVERIFY(moveAcross(form.pictureTimeHelpButton));
    QVERIFY2(QTest::qWaitFor(showsHand, 20000), "no hand over the button in a frame");

    // The shortcut keys' window takes the same hand for its Close button.
    QVERIFY(clickAt(window, inWindow(form.shortcutKeysButton).center()));
    const std::optional<QString> keysWindow = waitForWindowNamed(QStringLiteral("^Shortcut Keys$"));
    QVERIFY(keysWindow);
    ShortcutKeysWindow keys(m_layout.dialogs, QCursor());
    QVERIFY(pointTo(*keysWindow, inWindow(keys.keyLabel1).center()));
    QVERIFY2(QTest::qWaitFor([&] { return !showsHand(); }, 20000), "the hand over a label");
    const QRect close = inWindow(keys.closeButton);
    QVERIFY(pointTo(*keysWindow, close.topLeft() + QPoint(4, 4)));
    QVERIFY(pointTo(*keysWindow, close.center()));
    QVERIFY2(QTest::qWaitFor(showsHand, 20000), "no hand over Close");
}

// A box that start-up greys is ticked by a click, and from then on only ticked and unticked.
void MainWindowTest::greyedCheckBoxTakesTwoStatesOnceClicked() {
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Check1=2"));
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    QVERIFY(painted(program));
    const QPoint box = inWindow(m_layout.form->randomStartCheck).center();
    const QStringList storedAfterEachClick = {"1", "0", "1", "0"};
    // Moved once: a move to where the pointer already is waits for a motion that never comes.
    QVERIFY(pointTo(program.mainWindow(), box));
    for (qsizetype click = 0; click < storedAfterEachClick.size(); ++click) {
        QVERIFY(xdotool({"click", "1"}));
        const QString line = QStringLiteral("\nCheck1=%1\n").arg(storedAfterEachClick[click]);
        QVERIFY2(QTest::qWaitFor([&] { return settings.readRaw().contains(line); }, 20000),
                 qPrintable(QStringLiteral("click %1 did not store %2; the file holds:\n")
                                .arg(click + 1)
                                .arg(storedAfterEachClick[click]) +
                            settings.readRaw()));
    }
}

// A click on a button while a box holds no number: the message comes, and once it is answered
// the button looks as it did before.
void MainWindowTest::buttonClickedAwayFromABadNumberIsDrawnReleased() {
    TempSettings settings;
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    QVERIFY(painted(program));
    const QString window = program.mainWindow();
    MainWindow& form = *m_layout.form;
    const QRect help = inWindow(form.helpButton);
    const QPoint away = inWindow(form.playModeFrame).center();
    QVERIFY(clickAt(window, inWindow(form.windowCountEdit).center()));
    QVERIFY(xdotool({"key", "ctrl+a"}));
    QVERIFY(xdotool({"type", "x"}));
    QVERIFY(pointTo(window, away));
    const QImage before = grab(window, help);

    const auto windowsNamedAsTheProgram = [](qsizetype count) {
        return waitForWindowsNamed(
                   QStringLiteral("^Kestrelview$"),
                   [count](const QStringList& windows) { return windows.size() == count; }, 20000)
            .has_value();
    };
    QVERIFY(clickAt(window, help.center()));
    QVERIFY2(windowsNamedAsTheProgram(2), "no message about the number");
    QVERIFY(xdotool({"key", "Return"}));
    QVERIFY2(windowsNamedAsTheProgram(1), "the message stays");
    QVERIFY(pointTo(window, away));
    QVERIFY2(QTest::qWaitFor([&] { return grab(window, help) == before; }, 20000),
             "Help stays drawn pressed");
}

void MainWindowTest::enterStartsTheShow() {
    QTemporaryDir media;
    const QString clip = generateMedia(media.path(), QStringLiteral("clip.mp4"),
                                       {.seconds = 30, .audio = false});
    QVERIFY(!clip.isEmpty());
    TempSettings settings;
    settings.writeRaw(QStringLiteral("Videos=%1\nOption1=False\nOption2=True\n").arg(clip));
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    QVERIFY(painted(program));
    QVERIFY(xdotool({"windowactivate", "--sync", program.mainWindow()}));
    QVERIFY(xdotool({"key", "Return"}));
    QVERIFY2(waitForWindowNamed(QStringLiteral("^Now playing "), 30000), "Enter started no show");
}

// The picture-time box stands in the gap of its caption's line: the words on both sides of it
// show whole.
void MainWindowTest::pictureTimeBoxLeavesItsCaptionWhole() {
    TempSettings settings;
    RunningProgram program(settings.programEnvironment());
    QVERIFY(program.start());
    QVERIFY(painted(program));
    MainWindow& form = *m_layout.form;
    const QRect label = inWindow(form.pictureTimeLabel);
    const QRect box = inWindow(form.pictureTimeEdit);
    const QImage shown = grab(program.mainWindow());
    const QFontMetrics metrics(form.pictureTimeLabel->font());

    const QRect before(label.left(), label.top(), box.left() - label.left(), label.height());
    const auto [firstBefore, lastBefore] = inkColumns(shown.copy(before));
    QVERIFY(firstBefore >= 0);
    QVERIFY(lastBefore < before.width() - 1); // clear of the box

    const QRect after(box.right() + 1, label.top(), label.right() - box.right(), label.height());
    const auto [firstAfter, lastAfter] = inkColumns(shown.copy(after));
    QVERIFY(firstAfter > 0); // clear of the box
    const int width = lastAfter - firstAfter + 1;
    const int whole = metrics.boundingRect(QStringLiteral("seconds")).width();
    QVERIFY2(std::abs(width - whole) <= 1,
             qPrintable(QStringLiteral("\"seconds\" shows %1 of %2 pixels").arg(width).arg(whole)));
}

// At twice the scale on a 1920 x 1080 screen the window fits the screen, every control can be
// scrolled into view, and the options on its far right are reached by scrolling there and
// clicking them.
void MainWindowTest::everyControlReachableAtDoubleScale() {
    constexpr int kScale = 2;
    TempSettings settings;
    QProcessEnvironment environment = settings.programEnvironment();
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::number(kScale));
    RunningProgram program(environment);
    QVERIFY(program.start());
    const QString window = program.mainWindow();
    QMap<QString, int> shell;
    const auto fitsTheScreen = [&] {
        for (const QString& line :
             xdotool({"getwindowgeometry", "--shell", window}).value_or(QStringList())) {
            const qsizetype equals = line.indexOf('=');
            shell[line.left(equals)] = line.mid(equals + 1).toInt();
        }
        return shell.contains("WIDTH") && shell["X"] >= 0 && shell["Y"] >= 0 &&
               shell["X"] + shell["WIDTH"] <= 1920 && shell["Y"] + shell["HEIGHT"] <= 1080;
    };
    QVERIFY2(QTest::qWaitFor(fitsTheScreen, 20000),
             qPrintable(QStringLiteral("the window lies at %1,%2, %3 x %4 pixels")
                            .arg(shell["X"])
                            .arg(shell["Y"])
                            .arg(shell["WIDTH"])
                            .arg(shell["HEIGHT"])));

    // Every control lies wholly in view at one end of the scrolled width, above the scroll bar.
    MainWindow& form = *m_layout.form;
    const int designedWidth = form.width();
    const int bar = form.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize view(shell["WIDTH"] / kScale, shell["HEIGHT"] / kScale - bar);
    QVERIFY(view.width() < designedWidth);
    const QRect leftEnd(QPoint(0, 0), view);
    const QRect rightEnd(QPoint(designedWidth - view.width(), 0), view);
    QList<QWidget*> controls;
    for (QWidget* control : form.findChildren<QWidget*>())
        if (control->focusPolicy() != Qt::NoFocus && !control->isWindow() &&
            !qobject_cast<QAbstractScrollArea*>(control->parentWidget()) &&
            !control->inherits("QScrollBar"))
            controls << control;
    QCOMPARE(controls.size(), 28);
    for (QWidget* control : controls) {
        const QRect at = inWindow(control);
        QVERIFY2(leftEnd.contains(at) || rightEnd.contains(at),
                 qPrintable(control->objectName() + QStringLiteral(" out of reach")));
    }

    // Scrolled to the far right, the designed area's right edge stands at the window's.
    QVERIFY(pointTo(window, QPoint(4, 4) * kScale));
    QVERIFY(xdotool({"click", "--repeat", "30", "7"}));
    const auto clickControl = [&](QWidget* control) {
        const QPoint centre = inWindow(control).center();
        return clickAt(window, QPoint(shell["WIDTH"] - (designedWidth - centre.x()) * kScale,
                                      centre.y() * kScale));
    };
    const auto stores = [&](const QString& line) {
        const QRegularExpression pattern(line, QRegularExpression::MultilineOption);
        return QTest::qWaitFor([&] { return settings.readRaw().contains(pattern); }, 20000);
    };
    QVERIFY(clickControl(form.muteCheck));
    QVERIFY2(stores(QStringLiteral("^Check2=1$")), "mute not ticked");
    QVERIFY(clickControl(form.passwordCheck));
    QVERIFY2(stores(QStringLiteral("^Password%20Mouse%20Move=1$")), "password lock not ticked");
    QVERIFY(clickControl(form.passwordEdit));
    QVERIFY(xdotool({"type", "secret"}));
    QVERIFY2(stores(QStringLiteral("^Password=.+$")), "no password typed");
    QVERIFY(clickControl(form.playLengthCheck));
    QVERIFY2(stores(QStringLiteral("^Check4=1$")), "play length not ticked");
    QVERIFY(clickControl(form.playLengthEdit));
    QVERIFY(xdotool({"key", "ctrl+a"}));
    QVERIFY(xdotool({"type", "7"}));
    QVERIFY2(stores(QStringLiteral("^Slideshow%20Interval=7$")), "no play length typed");
}

QTEST_MAIN(MainWindowTest)
#include "main_window_xvfb_test.moc"
