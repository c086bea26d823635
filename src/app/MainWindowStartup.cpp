#include "platform/ApplicationTitle.h"
#include "app/MainWindow.h"
#include "medialist/ListCodec.h"
#include "app/PasswordField.h"
#include "medialist/SampleFiles.h"
#include "medialist/MediaListController.h"
#include "platform/ControlValues.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/Failure.h"
#include "platform/FormColours.h"
#include "platform/ListView.h"
#include "platform/SettingsStore.h"
#include "platform/WindowPointer.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <utility>

QString MainWindow::storedSetting(const char* key, const char* defaultText) const {
    return m_services.settings.getSetting(QString::fromLatin1(key),
                                          QString::fromLatin1(defaultText));
}

void MainWindow::load(StartupLists lists) {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.Form_Load"), this);
    SettingsStore& store = m_services.settings;
    const QString folder = m_services.programFolder;
    const auto setting = [this](const char* key, const char* defaultText) {
        return storedSetting(key, defaultText);
    };

    report.step(100, [&] { applySkinIfPresent(); });
    const QString cursorFile = folder + QStringLiteral("/HAND-M.CUR");
    if (report.test(102, [&] { return QFileInfo::exists(cursorFile); })) {
        report.step(104, [&] {
            const auto cursor = WindowPointer::loadCursorFile(cursorFile);
            if (!cursor)
                throw Failure(QStringLiteral("Invalid picture"));
            m_pointer->setCustomCursor(*cursor);
        });
    }
    if (report.test(106, [&] { return setting("Snapshot", "").isEmpty(); }))
        report.step(106, [&] { SaveSampleSnapshot(store, folder); });
    report.step(126, [&] {
        setWindowTitle(kProductName);
        setWindowIcon(QApplication::windowIcon());
    });
    report.step(128, [&] { fileList->addColumn(QStringLiteral(" Video File(s)")); });
    report.step(130, [&] { fileList->setColumnWidthTwips(0, 7000); });
    report.step(132, [&] { m_password->restore(setting("Password", "")); });
    report.step(134, [&] { windowCountEdit->setText(setting("Number Of Videos", "4")); });
    report.step(136, [&] { pictureTimeEdit->setText(setting("ImageTime", "5")); });
    report.step(138, [&] { playLengthEdit->setText(setting("Slideshow Interval", "10")); });
    // Choosing a button stores its whole group, so a group is read before any button is set.
    const QString playMode[] = {setting("Option1", "1"), setting("Option2", "0"),
                                setting("Option3", "0")};
    report.step(140, [&] { SetOptionValue(fullscreenModeOption, conv::toBool(playMode[0])); });
    report.step(142, [&] { SetOptionValue(sizeableModeOption, conv::toBool(playMode[1])); });
    report.step(144, [&] { SetOptionValue(severalWindowsModeOption, conv::toBool(playMode[2])); });
    report.step(146, [&] {
        SetCheckValue(loopCheck, conv::toDouble(setting("Infinite Loop", "1")) == 0 ? 0 : 1);
    });
    report.step(148, [&] {
        SetCheckValue(passwordCheck, conv::toDouble(setting("Password Mouse Move", "0")) == 0 ? 0 : 1);
    });
    report.step(150, [&] { SetCheckValue(randomStartCheck, conv::toInt16(setting("Check1", "0"))); });
    report.step(152, [&] { SetCheckValue(playLengthCheck, conv::toInt16(setting("Check4", "0"))); });
    report.step(154, [&] { SetCheckValue(muteCheck, conv::toInt16(setting("Check2", "0"))); });

    // The play order is restored with the other options, before the lists, which may come
    // once the window is on screen.
    const QString playOrder[] = {setting("Option4", "1"), setting("Option5", "0")};
    report.step(196, [&] { SetOptionValue(randomOrderOption, conv::toBool(playOrder[0])); });
    report.step(198, [&] { SetOptionValue(inOrderOption, conv::toBool(playOrder[1])); });

    if (lists == StartupLists::Now)
        loadLists();
    else
        QTimer::singleShot(0, this, &MainWindow::loadLists);
}

void MainWindow::loadLists() {
    ErrorReport report(m_services.dialogs, QStringLiteral("Form1.Form_Load"), this);
    const auto setting = [this](const char* key, const char* defaultText) {
        return storedSetting(key, defaultText);
    };
    QString videos;
    report.step(156, [&] { videos = setting("Videos", ""); });
    if (report.test(158, [&] { return !videos.isEmpty(); })) {
        QStringList rows;
        for (const QString& piece : listcodec::split(videos)) {
            if (!piece.isEmpty())
                rows << piece;
        }
        report.step(166, [&] { fileList->addItems(rows); });
    }
    report.step(174, [&] { folderList->addColumn(QStringLiteral("Video Folder(s)")); });
    report.step(176, [&] { folderList->addColumn(QString()); });
    report.step(178, [&] { folderList->setColumnWidthTwips(0, 6800); });
    report.step(180, [&] { folderList->setColumnWidthTwips(1, 1); });
    if (report.test(182, [&] { return !setting("Listview5", "").isEmpty(); })) {
        QStringList rows;
        report.step(184, [&] {
            for (const QString& piece : listcodec::split(setting("Listview5", ""))) {
                if (!piece.trimmed().isEmpty())
                    rows << piece;
            }
        });
        report.step(190, [&] { folderList->addItems(rows); });
    }
    m_listsLoaded = true;
    report.step(194, [&] { m_mediaLists->rebuildPlayList(); });
    if (std::exchange(m_startOnceLoaded, false))
        QTimer::singleShot(0, this, &MainWindow::startSlideshow);
}

void MainWindow::startSlideshowOnceLoaded() {
    if (m_listsLoaded)
        startSlideshow();
    else
        m_startOnceLoaded = true;
}

void MainWindow::showListActivity() {
    connect(m_mediaLists, &MediaListController::walkProgress, this,
            [this](int folders, qint64 files) {
                setWindowTitle(QStringLiteral("%1 - reading folders: %2 folders, %3 files so far")
                                   .arg(kProductName)
                                   .arg(folders)
                                   .arg(files));
            });
    connect(m_mediaLists, &MediaListController::walkEnded, this,
            [this] { setWindowTitle(kProductName); });
    connect(m_mediaLists, &MediaListController::playListRebuilt, this, [this](int items) {
        startButton->setToolTip(items == 1 ? QStringLiteral("The show has 1 item.")
                                           : QStringLiteral("The show has %1 items.").arg(items));
    });
}

void MainWindow::applySkinIfPresent() {
    if (QFileInfo::exists(m_services.programFolder + QStringLiteral("/x/o.cjs")))
        ResetFormColours(this);
}
