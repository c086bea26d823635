/*
 * Builds the main window's controls and wires its controllers. The constructor puts a fixed-size
 * panel in a scroll area and places the lists, buttons and option frames on it at twip positions.
 * Only then does it hand the finished controls to the pointer watcher, the password field, the
 * option connections and MediaListController. SlideshowController comes last, since it takes the
 * window as its ShowOptions and the play list that MediaListController owns; the destructor
 * deletes it first. The window's size is fitted to the available screen, with room left for scroll
 * bars where the panel does not fit.
 */
#include "app/MainWindow.h"

#include "platform/ApplicationTitle.h"
#include "app/FollowListedFolders.h"
#include "app/PasswordField.h"
#include "medialist/MediaListController.h"
#include "platform/ControlValues.h"
#include "platform/FormColours.h"
#include "platform/ListView.h"
#include "platform/Twips.h"
#include "platform/WindowPointer.h"
#include "slideshow/SlideshowController.h"

#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kFileListTip = QStringLiteral(
    "Drag and drop files here. Double-click item to remove it. Move | line to right and out of "
    "window to reveal full names.");

// Gives a control its form name and a rectangle given in twips, converted by twips::rect, and
// returns it so the new control can be stored in the same expression.
template <typename Control>
Control* place(Control* control, const char* name, int left, int top, int width, int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(twips::rect(left, top, width, height));
    return control;
}

// With autoDefault, a button that has the focus clicks itself on Enter; any other Enter that
// reaches the window goes to keyPressEvent.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, int left, int top,
                    int width, int height) {
    auto* push = new QPushButton(caption, parent);
    push->setAutoDefault(true);
    return place(push, name, left, top, width, height);
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption, int left, int top,
                 int width, int height) {
    return place(new QGroupBox(caption, parent), name, left, top, width, height);
}

// The caption's run of blanks leaves the gap that `box`, a sibling, fills. This face's blanks are
// narrower than the ones the gap was measured for: the word spacing grows until the last word
// starts clear of the box. The text engine adds it once per run of blanks, so it is measured.
void widenGapAround(QLabel* caption, const QWidget* box) {
    // The gap, in pixels, left between the box's right edge and the start of the last word.
    constexpr qreal kClearance = 3;
    const QString text = caption->text();
    // Everything up to and including the last blank. A caption with no blank gives an empty
    // string, a zero perPixel and so a word spacing of 0.
    const QString beforeLastWord = text.left(text.lastIndexOf(QLatin1Char(' ')) + 1);
    QFont font = caption->font();
    const qreal natural = QFontMetricsF(font).horizontalAdvance(beforeLastWord);
    font.setWordSpacing(1);
    // The width added by one pixel of word spacing, found by measuring rather than by counting
    // runs. The text before "seconds" in this window's caption has three runs of blanks, so
    // perPixel comes out near 3.
    const qreal perPixel = QFontMetricsF(font).horizontalAdvance(beforeLastWord) - natural;
    // The width the text before the last word must reach, from the caption's left edge. For a box
    // whose right edge is at x 143 and a caption at x 16, wanted is 143 + 1 + 3 - 16 = 131.
    const qreal wanted = box->geometry().right() + 1 + kClearance - caption->x();
    // With natural 100 and perPixel 3, the spacing is (131 - 100) / 3, about 10.3. Text already
    // wider than wanted is clamped to 0, and a zero perPixel is kept from dividing.
    font.setWordSpacing(perPixel > 0 ? std::max<qreal>(0, (wanted - natural) / perPixel) : 0);
    caption->setFont(font);
}

} // namespace

MainWindow::MainWindow(AppServices& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_pointer(new WindowPointer(this)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kProductName);
    // The layout is measured in twips for a narrow 8-point face; Arial keeps the captions inside
    // their controls.
    setFont(QFont(QStringLiteral("Arial"), 8));
    // The panel must exist before the builders below, which all place their controls on it;
    // buildOptions also needs the lists from buildLists for their accessible names.
    buildScrolledArea();
    buildLists();
    buildButtons();
    buildOptions();
    SetDesignedWhite(this);
    // watchPointer finds the buttons and group boxes present now, so it runs after every builder;
    // a control created later gets no pointer.
    watchPointer();
    // PasswordField and connectOptions take passwordEdit and the other option controls, so both
    // follow buildOptions.
    m_password = new PasswordField(passwordEdit, services.settings, services.passwordCost, this);
    connectOptions();
    m_mediaLists = new MediaListController(
        MediaListWidgets{this, m_pointer, fileList, folderList, addFilesButton, clearFilesButton,
                         addFolderFilesButton, sampleFilesButton, clearFoldersButton, addFolderButton, addSubfoldersButton},
        services, this);
    showListActivity();
    // The controller reads the options through *this and plays MediaListController's play list, so
    // it is made after that controller.
    m_slideshow = new SlideshowController(services, *this, m_mediaLists->playList(), this,
                                          *m_pointer, BackoffWaits(), this);
    // Each start or end of a show runs lockDuringShow again, so the lock follows the show.
    connect(m_slideshow, &SlideshowController::showRunningChanged, this,
            &MainWindow::lockDuringShow);
    FollowListedFolders(*m_mediaLists, *m_slideshow);
    connect(startButton, &QPushButton::clicked, this, &MainWindow::startSlideshow);
}

MainWindow::~MainWindow() {
    // The show's windows read the options and the play list: they go while both are whole.
    delete m_slideshow;
}

void MainWindow::buildScrolledArea() {
    // No parent yet: setWidget below gives the panel to the scroll area.
    m_designed = new QWidget;
    // 15960 twips is the right edge of the widest row (8040 + 7800 = 15840) plus a margin of 120,
    // like the one on the left.
    m_designed->setFixedSize(twips::toPixels(15960), twips::toPixels(5475));
    m_designed->setAutoFillBackground(true);
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    // Tab goes from control to control; the area scrolls to the one that takes the focus.
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setWidget(m_designed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);

    // The designed size where the screen has room for it; on a smaller screen, or at a larger
    // scale, the window fits the screen and scrolls, and every control can still be reached.
    const QSize designed = m_designed->size();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The window never grows past the panel plus one scroll bar each way, at which size all of the
    // panel shows.
    setMaximumSize(designed + QSize(bar, bar));
    // The window manager's frame goes round the window: room for it, as the style reckons one.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const int title = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // The room is the available screen less the frame on both sides and the title bar, at the
    // sizes the style gives for them.
    const QSize room = screen()->availableGeometry().size() - QSize(2 * border, title + 2 * border);
    QSize fitted = designed.boundedTo(room);
    // A width cut brings a horizontal scroll bar, which takes height from the view, so the height
    // grows by one bar; a height cut does the same for the width. For a panel of 1064 by 365, a
    // room of 900 by 800 and a bar of 16, fitted becomes 900 by 381.
    if (fitted.width() < designed.width())
        fitted.rheight() += bar;
    if (fitted.height() < designed.height())
        fitted.rwidth() += bar;
    // Bounded again, since adding a bar may pass the room.
    resize(fitted.boundedTo(room));
}

void MainWindow::buildLists() {
    QFont listFont(QStringLiteral("Arial"), 9);
    listFont.setBold(true);
    // The two lists have the same size, one above the other, with their buttons in the rows
    // between and below them.
    fileList = place(new ListView(m_designed), "ListView1", 120, 630, 7800, 1335);
    fileList->setToolTip(kFileListTip);
    folderList = place(new ListView(m_designed), "ListView5", 120, 3040, 7800, 1335);
    for (ListView* list : {fileList, folderList})
        list->setFont(listFont);
}

void MainWindow::buildButtons() {
    // Buttons sit in two columns 3840 wide, at 120 and 4080; Help and Start span both, 3840 + 120
    // + 3840 = 7800.
    helpButton = button(m_designed, "PushButton6", QStringLiteral("Help"), 120, 120, 7800, 405);
    addFilesButton =
        button(m_designed, "PushButton1", QStringLiteral("Add Video File(s)"), 120, 2040, 3840, 405);
    addFolderFilesButton = button(m_designed, "PushButton4", QStringLiteral("Add All File(s) In Folder"), 4080,
                         2040, 3840, 405);
    clearFilesButton = button(m_designed, "PushButton3", QStringLiteral("Clear List"), 120, 2550, 3840, 405);
    sampleFilesButton = button(m_designed, "PushButton5", QStringLiteral("Load Sample/Example Files"), 4080,
                         2550, 3840, 405);
    addFolderButton =
        button(m_designed, "PushButton15", QStringLiteral("Add Folder(s)"), 120, 4450, 3840, 405);
    addSubfoldersButton = button(m_designed, "PushButton21", QStringLiteral("Add All Subfolders In Folder"),
                          4080, 4450, 3840, 405);
    clearFoldersButton = button(m_designed, "PushButton7", QStringLiteral("Clear List"), 120, 4960, 3840, 405);
    shortcutKeysButton =
        button(m_designed, "PushButton8", QStringLiteral("Show Shortcut Keys"), 4080, 4960, 3840, 405);
    startButton =
        button(m_designed, "PushButton2", QStringLiteral("Start Slideshow"), 8040, 4960, 7800, 405);
    // Enter starts the show, unless a button, a box or a list with the focus takes it; the
    // window opens with the focus on the show's button.
    startButton->setDefault(true);
    startButton->setFocus();
}

void MainWindow::buildOptions() {
    randomStartFrame = frame(m_designed, "Frame2", QStringLiteral("Random Option"), 8040, 90, 3840, 705);
    randomStartCheck = place(new OptionCheckBox(QStringLiteral("Start at random place in each video"), randomStartFrame),
                   "Check1", 240, 300, 3375, 255);
    loopFrame = frame(m_designed, "Frame4", QStringLiteral("Loop Option"), 12000, 90, 1920, 705);
    loopCheck =
        place(new OptionCheckBox(QStringLiteral("Keep looping"), loopFrame), "Check3", 240, 300, 1410, 255);
    audioFrame = frame(m_designed, "Frame6", QStringLiteral("Audio Option"), 14040, 90, 1800, 705);
    muteCheck =
        place(new OptionCheckBox(QStringLiteral("Mute audio"), audioFrame), "Check2", 240, 300, 1335, 255);

    playModeFrame = frame(m_designed, "Frame1", QStringLiteral("Play Option"), 8040, 870, 7800, 1455);
    fullscreenModeOption = place(new QRadioButton(QStringLiteral("Play 1 video in fullscreen "), playModeFrame),
                    "Option1", 240, 300, 2580, 255);
    sizeableModeOption = place(new QRadioButton(QStringLiteral("Play 1 video in sizeable screen "), playModeFrame),
                    "Option2", 240, 650, 3075, 255);
    severalWindowsModeOption = place(new QRadioButton(QStringLiteral("Play this number of videos at once:"), playModeFrame),
                    "Option3", 240, 1000, 3525, 255);
    // The count box sits on the line of the third mode option, the one whose count it holds.
    windowCountEdit = place(new QLineEdit(playModeFrame), "Text3", 3720, 955, 915, 345);
    // In the frame's free corner, so that the panel keeps its shape.
    moreOptionsButton =
        button(playModeFrame, "MoreOptionsButton", QStringLiteral("More options..."), 5160, 955, 2400, 345);
    // The three mode options share a parent, so Qt keeps at most one ticked; this gives fullscreen
    // the starting tick.
    fullscreenModeOption->setChecked(true);

    passwordFrame = frame(m_designed, "Frame3", QStringLiteral("Password Option"), 8040, 2385, 7800, 795);
    passwordCheck = place(new OptionCheckBox(QStringLiteral("Password prompt on mouse click:"), passwordFrame),
                   "Check5", 240, 300, 3390, 255);
    passwordEdit = place(new QLineEdit(passwordFrame), "Text2", 3720, 255, 3840, 345);
    // Stays disabled until passwordLockChanged finds passwordCheck ticked; the play length box
    // below follows its check the same way.
    passwordEdit->setEnabled(false);

    playLengthFrame = frame(m_designed, "Frame5", QStringLiteral("Play Length Option"), 8040, 3240, 7800, 765);
    playLengthCheck = place(new OptionCheckBox(QStringLiteral("Instead of playing entire video, play each "
                                                "video for this number of seconds:"),
                                 playLengthFrame),
                   "Check4", 240, 300, 6630, 255);
    playLengthEdit = place(new QLineEdit(playLengthFrame), "Text1", 6960, 255, 720, 345);
    playLengthEdit->setEnabled(false);

    orderFrame = frame(m_designed, "Frame9", QStringLiteral("Random Option"), 8040, 4110, 3840, 735);
    randomOrderOption = place(new QRadioButton(QStringLiteral("Play randomly"), orderFrame), "Option4", 240, 300,
                    1695, 255);
    inOrderOption = place(new QRadioButton(QStringLiteral("Play in order"), orderFrame), "Option5", 2160, 300,
                    1455, 255);

    pictureTimeFrame = frame(m_designed, "Frame7", QStringLiteral("Image Time Option"), 12000, 4140, 3840, 735);
    // The run of blanks in the caption is the gap that the picture time box covers.
    pictureTimeLabel = place(new QLabel(QStringLiteral("Show image for               seconds"), pictureTimeFrame),
                   "Label1", 240, 330, 2745, 225);
    // Created after the label so that it sits on top of the gap in the label's line.
    pictureTimeEdit = place(new QLineEdit(pictureTimeFrame), "Text4", 1680, 270, 480, 345);
    // Must follow the box's placing, as it reads the box's geometry; it works on the font the
    // label inherits from the window.
    widenGapAround(pictureTimeLabel, pictureTimeEdit);
    pictureTimeLabel->setBuddy(pictureTimeEdit);
    pictureTimeHelpButton = button(pictureTimeFrame, "PushButton9", QStringLiteral("?"), 3120, 240, 480, 345);

    // These controls have no caption of their own, so assistive tools read these names instead.
    const std::pair<QWidget*, const char*> names[] = {
        {fileList, "Video files"},
        {folderList, "Video folders"},
        {windowCountEdit, "Number of videos at once"},
        {passwordEdit, "Password"},
        {playLengthEdit, "Seconds to play each video"},
        {pictureTimeEdit, "Seconds to show each image"}};
    for (const auto& [control, name] : names)
        control->setAccessibleName(QString::fromLatin1(name));
}

void MainWindow::watchPointer() {
    // findChildren searches every level, so buttons inside frames, such as "More options..." and
    // "?", get the custom pointer too.
    for (QPushButton* push : findChildren<QPushButton*>())
        m_pointer->watch(push, WindowPointer::Custom);
    for (QGroupBox* group : findChildren<QGroupBox*>())
        m_pointer->watch(group, WindowPointer::Default);
    // folderList is watched by itself; fileList gets no pointer here.
    m_pointer->watch(folderList, WindowPointer::Default);
}
