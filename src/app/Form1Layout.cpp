/*
 * Builds the main window's controls in code at fixed twip positions, each with its designer object
 * name, then wires them together in the constructor. The build steps must come first: the pointer
 * watch finds buttons and group boxes among the children, the password field wraps Text2, the
 * option handlers connect to finished controls, and the list controller takes the list views and
 * list buttons. The slideshow controller comes last, and its running state drives the lock on the
 * window's controls.
 */
#include "app/Form1.h"

#include "app/ApplicationTitle.h"
#include "app/PasswordField.h"
#include "medialist/MediaListController.h"
#include "platform/FormColours.h"
#include "platform/ListView.h"
#include "platform/Twips.h"
#include "platform/WindowPointer.h"
#include "slideshow/SlideshowController.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kFileListTip = QStringLiteral(
    "Drag and drop files here. Double-click item to remove it. Move | line to right and out of "
    "window to reveal full names.");

// Names and places any widget and hands it back with its own type, so one call creates, places and
// stores a control; positions are in twips, turned into pixels by twips::rect, and are relative to
// the parent, so controls inside a frame count from the frame's corner.
template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(twips::rect(left, top, width, height));
    return control;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                    int width, int height) {
    return place(new QPushButton(caption, parent), name, left, top, width, height);
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                 int width, int height) {
    return place(new QGroupBox(caption, parent), name, left, top, width, height);
}

} // namespace

Form1::Form1(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_pointer(new WindowPointer(this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kProductName);
    // A fixed size, in twips like every position here, so the designed layout is never stretched.
    setFixedSize(twips::toPixels(15960), twips::toPixels(5475));
    // The layout is measured in twips for a narrow 8-point face; Arial keeps the captions inside
    // their controls.
    setFont(QFont(QStringLiteral("Arial"), 8));
    buildLists();
    buildButtons();
    buildOptions();
    SetDesignedWhite(this);
    watchPointer();
    m_password = new PasswordField(Text2, services.settings, this);
    // Connected only now, so the default tick on Option1 made in buildOptions triggers no save
    // while the window is being built.
    connectOptions();
    // Both timers get a one-second interval and are left stopped; nothing here starts them.
    for (QTimer* timer : {&Timer2, &Timer4}) {
        timer->setInterval(1000);
        timer->stop();
    }
    // Gets the three list views with the seven buttons that add to or clear them.
    m_mediaLists = new MediaListController(
        MediaListWidgets{this, m_pointer, ListView1, ListView2, ListView5, PushButton1, PushButton3,
                         PushButton4, PushButton5, PushButton7, PushButton15, PushButton21},
        services, this);
    m_slideshow = new SlideshowController(*this, this);
    connect(m_slideshow, &SlideshowController::showRunningChanged, this, &Form1::LockDuringShow);
}

Form1::~Form1() = default;

void Form1::buildLists() {
    // The lists share a bold 9-point face, larger than the window's 8-point one; the play list
    // gets it too though it is never shown.
    QFont listFont(QStringLiteral("Arial"), 9);
    listFont.setBold(true);
    ListView1 = place(new ListView(this), "ListView1", 120, 630, 7800, 1335);
    ListView1->setToolTip(kFileListTip);
    ListView5 = place(new ListView(this), "ListView5", 120, 3040, 7800, 1335);
    // The play list is hidden at once, so its place, reaching 30 twips above the top edge, never
    // shows.
    ListView2 = place(new ListView(this), "ListView2", 2280, -30, 1200, 525);
    ListView2->hide();
    for (ListView* list : {ListView1, ListView2, ListView5})
        list->setFont(listFont);
}

// Buttons in two rows under each list, with Help across the top and Start Slideshow under the
// options; PushButton3 clears the file list above it and PushButton7 the folder list above it.
void Form1::buildButtons() {
    PushButton6 = button(this, "PushButton6", QStringLiteral("Help"), 120, 120, 7800, 405);
    PushButton1 =
        button(this, "PushButton1", QStringLiteral("Add Video File(s)"), 120, 2040, 3840, 405);
    PushButton4 = button(this, "PushButton4", QStringLiteral("Add All File(s) In Folder"), 4080,
                         2040, 3840, 405);
    PushButton3 = button(this, "PushButton3", QStringLiteral("Clear List"), 120, 2550, 3840, 405);
    PushButton5 = button(this, "PushButton5", QStringLiteral("Load Sample/Example Files"), 4080,
                         2550, 3840, 405);
    PushButton15 =
        button(this, "PushButton15", QStringLiteral("Add Folder(s)"), 120, 4450, 3840, 405);
    PushButton21 = button(this, "PushButton21", QStringLiteral("Add All Subfolders In Folder"),
                          4080, 4450, 3840, 405);
    PushButton7 = button(this, "PushButton7", QStringLiteral("Clear List"), 120, 4960, 3840, 405);
    PushButton8 =
        button(this, "PushButton8", QStringLiteral("Show Shortcut Keys"), 4080, 4960, 3840, 405);
    PushButton2 =
        button(this, "PushButton2", QStringLiteral("Start Slideshow"), 8040, 4960, 7800, 405);
}

// Each option sits in its own group box; Text1 and Text2 start disabled until their check box is
// ticked.
void Form1::buildOptions() {
    Frame2 = frame(this, "Frame2", QStringLiteral("Random Option"), 8040, 90, 3840, 705);
    Check1 = place(new QCheckBox(QStringLiteral("Start at random place in each video"), Frame2),
                   "Check1", 240, 300, 3375, 255);
    Frame4 = frame(this, "Frame4", QStringLiteral("Loop Option"), 12000, 90, 1920, 705);
    Check3 =
        place(new QCheckBox(QStringLiteral("Keep looping"), Frame4), "Check3", 240, 300, 1410, 255);
    Frame6 = frame(this, "Frame6", QStringLiteral("Audio Option"), 14040, 90, 1800, 705);
    Check2 =
        place(new QCheckBox(QStringLiteral("Mute audio"), Frame6), "Check2", 240, 300, 1335, 255);

    Frame1 = frame(this, "Frame1", QStringLiteral("Play Option"), 8040, 870, 7800, 1455);
    Option1 = place(new QRadioButton(QStringLiteral("Play 1 video in fullscreen "), Frame1),
                    "Option1", 240, 300, 2580, 255);
    Option2 = place(new QRadioButton(QStringLiteral("Play 1 video in sizeable screen "), Frame1),
                    "Option2", 240, 650, 3075, 255);
    Option3 = place(new QRadioButton(QStringLiteral("Play this number of videos at once:"), Frame1),
                    "Option3", 240, 1000, 3525, 255);
    Text3 = place(new QLineEdit(Frame1), "Text3", 3720, 955, 915, 345);
    // Fullscreen is the default play option, while the two order options start with neither
    // chosen.
    Option1->setChecked(true);

    Frame3 = frame(this, "Frame3", QStringLiteral("Password Option"), 8040, 2385, 7800, 795);
    Check5 = place(new QCheckBox(QStringLiteral("Password prompt on mouse click:"), Frame3),
                   "Check5", 240, 300, 3390, 255);
    Text2 = place(new QLineEdit(Frame3), "Text2", 3720, 255, 3840, 345);
    Text2->setEnabled(false);

    Frame5 = frame(this, "Frame5", QStringLiteral("Play Length Option"), 8040, 3240, 7800, 765);
    Check4 = place(new QCheckBox(QStringLiteral("Instead of playing entire video, play each "
                                                "video for this number of seconds:"),
                                 Frame5),
                   "Check4", 240, 300, 6630, 255);
    Text1 = place(new QLineEdit(Frame5), "Text1", 6960, 255, 720, 345);
    Text1->setEnabled(false);

    Frame9 = frame(this, "Frame9", QStringLiteral("Random Option"), 8040, 4110, 3840, 735);
    Option4 = place(new QRadioButton(QStringLiteral("Play randomly"), Frame9), "Option4", 240, 300,
                    1695, 255);
    Option5 = place(new QRadioButton(QStringLiteral("Play in order"), Frame9), "Option5", 2160, 300,
                    1455, 255);

    Frame7 = frame(this, "Frame7", QStringLiteral("Image Time Option"), 12000, 4140, 3840, 735);
    Label1 = place(new QLabel(QStringLiteral("Show image for               seconds"), Frame7),
                   "Label1", 240, 330, 2745, 225);
    // The blanks of the caption leave the gap that Text4 fills; this face's blanks are narrower
    // than the ones the gap was measured for.
    QFont gapFont = Label1->font();
    // Widens each blank by 1.5 pixels, so the run of blanks in the caption stays as wide as Text4.
    gapFont.setWordSpacing(1.5);
    Label1->setFont(gapFont);
    // Created after the label so that it sits on top of the gap in the label's line.
    Text4 = place(new QLineEdit(Frame7), "Text4", 1680, 270, 480, 345);
    // Clicking it shows the picture-time help.
    PushButton9 = button(Frame7, "PushButton9", QStringLiteral("?"), 3120, 240, 480, 345);
}

// Only widgets that exist when this runs are watched; findChildren searches the whole tree, so
// PushButton9 inside Frame7 gets the custom pointer too, while group boxes and the folder list get
// the default one.
void Form1::watchPointer() {
    for (QPushButton* push : findChildren<QPushButton*>())
        m_pointer->watch(push, WindowPointer::Custom);
    for (QGroupBox* group : findChildren<QGroupBox*>())
        m_pointer->watch(group, WindowPointer::Default);
    m_pointer->watch(ListView5, WindowPointer::Default);
}
