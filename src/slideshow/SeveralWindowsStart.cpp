#include "app/Form1.h"
#include "platform/Conversions.h"
#include "platform/ErrorReport.h"
#include "platform/Twips.h"
#include "platform/WindowPointer.h"
#include "player/Form4.h"
#include "slideshow/ItemSetup.h"
#include "slideshow/PlayOrder.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/SlideshowController.h"
#include "slideshow/SlideshowState.h"
#include "slideshow/Tiling.h"

#include <QLineEdit>

// Starts the several-windows show. It reads the window count from Text3. For each window it picks
// a position, opens a self-driven Form4, and sets up and limits its item. It then places the
// window on the next tile, with a busy pointer while windows open.
void SlideshowController::StartSeveralWindows(ErrorReport& report, PlayOrder& order) {
    ShowRandom().reseed();
    Slideshow().bStopSlideshow = false;
    TileCursor tiles;
    std::int16_t windows = 0;
    report.step(102, [&] { windows = conv::toInt16(m_form.Text3->text()); });
    std::int32_t position = 0;
    // A count of 0 or less opens no window.
    for (int k = 1; k <= windows; ++k) {
        report.step(104, [&] { order.pick(m_form, false, position); });
        m_form.pointer().setValue(WindowPointer::Busy);
        Form4* window = new Form4(m_form, Form4::Driver::Itself);
        track(window);
        const QPointer<Form4> alive(window);
        window->show();
        SizeableSetup(report, 106, m_form, *window, position);
        // Only the window's own lFPlayDuration takes the random start point here.
        LimitItem(report, 118, m_form, *window, StopTargets{&window->lFPlayDuration, false, false},
                  window->Timer1);
        // The QPointer is null once the window has been deleted during set-up. Its tile steps are
        // then skipped and the cursor does not advance, so the next window takes the same tile.
        if (!alive)
            continue;
        // Each window is 5200 by 4200 twips.
        report.step(142, [&] { window->setTwipsGeometry(tiles.x, tiles.y, 5200, 4200); });
        report.step(144, [&] {
            tiles.advance(window->twipsWidth(), window->twipsHeight(), twips::screenWidth());
        });
    }
    m_form.pointer().setValue(WindowPointer::Default);
}
