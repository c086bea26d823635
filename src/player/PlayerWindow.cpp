#include "player/PlayerWindow.h"

#include "app/AppServices.h"
#include "app/Form1.h"
#include "platform/MediaPlayer.h"
#include "platform/Twips.h"
#include "platform/WindowPointer.h"
#include "player/OuterPlacement.h"
#include "player/PasswordLock.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

namespace {

void setColours(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QFont boldArial(int points) {
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(true);
    return font;
}

} // namespace

PlayerWindow::PlayerWindow(Form1& form, const QString& name, int width, int height, int fontPoints)
    : m_form(form), m_placement(new OuterPlacement(this)), m_setWidth(width), m_setHeight(height) {
    // Over the window the pointer is the default arrow, unless something long shows it busy.
    new WindowPointer(this);
    setObjectName(name);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(boldArial(fontPoints));
    resize(twips::toPixels(width), twips::toPixels(height));

    Label1 = new QLabel(
        QStringLiteral("Press ESC To close this window. Type 'hide' to hide this text."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twips::rect(0, 0, 6315, 225));
    Label1->setFont(boldArial(9));
    setColours(Label1, QApplication::palette().color(QPalette::WindowText), Qt::white);

    WindowsMediaPlayer1 = form.services().createPlayer(this);
    WindowsMediaPlayer1->setObjectName(QStringLiteral("WindowsMediaPlayer1"));
    WindowsMediaPlayer1->setGeometry(twips::rect(0, 225, 8160, 5685));
    connect(WindowsMediaPlayer1, &MediaPlayer::Click, this, &PlayerWindow::Form_Click);
}

PlayerWindow::~PlayerWindow() {
    // The player goes with the window's children, after the derived window is gone: nothing
    // it reports on its way out may reach a handler.
    WindowsMediaPlayer1->disconnect(this);
}

int PlayerWindow::twipsWidth() const {
    const int pixels = frameGeometry().width();
    return pixels == twips::toPixels(m_setWidth) ? m_setWidth : twips::fromPixels(pixels);
}

int PlayerWindow::twipsHeight() const {
    const int pixels = frameGeometry().height();
    return pixels == twips::toPixels(m_setHeight) ? m_setHeight : twips::fromPixels(pixels);
}

void PlayerWindow::setTwipsGeometry(int left, int top, int width, int height) {
    m_setWidth = width;
    m_setHeight = height;
    m_placement->place(twips::rect(left, top, width, height));
}

void PlayerWindow::setBlackBackground() {
    setColours(this, Qt::black, palette().color(QPalette::WindowText));
}

void PlayerWindow::showInFront() {
    if (!IsFormShown(this))
        show();
    raise();
    activateWindow();
}

void PlayerWindow::fitPlayer(int heightMargin) {
    if (isMinimized())
        return;
    const int width = twips::toPixels(twipsWidth());
    Label1->resize(width, Label1->height());
    WindowsMediaPlayer1->resize(width, std::max(0, twips::toPixels(twipsHeight() - heightMargin)));
}

void PlayerWindow::unload() {
    m_unloading = true;
    close();
    m_unloading = false;
}

bool PlayerWindow::mayClose() {
    AppServices& services = m_form.services();
    return m_unloading || !PasswordLockIsOn(services.settings) || AskPassword(this, services);
}

void PlayerWindow::closeEvent(QCloseEvent* event) {
    if (!mayClose()) {
        event->ignore();
        return;
    }
    Form_QueryUnload();
    event->accept();
    m_loaded = false;
}

void PlayerWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

void PlayerWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Form_Click();
}

void PlayerWindow::Form_Click() {
    AskPasswordToStop(this, *WindowsMediaPlayer1, m_form.services());
}

bool IsFormShown(const PlayerWindow* form) {
    return form && form->isLoaded() && form->isVisible();
}
