#include "slideshow/PlayOrder.h"

#include "app/Form1.h"
#include "platform/Conversions.h"
#include "platform/Failure.h"
#include "platform/ListView.h"
#include "slideshow/RandomPicks.h"
#include "slideshow/SlideshowState.h"

#include <QRadioButton>

std::int32_t NextInOrder(std::int32_t position, std::int32_t count) {
    return position + 1 > count ? 1 : position + 1;
}

QString PlayListItem(const Form1& form, std::int32_t position) {
    if (position < 1 || position > form.ListView2->count())
        throw Failure(QStringLiteral("Index out of bounds"));
    return form.ListView2->itemText(position);
}

void PlayOrder::pick(const Form1& form, bool once, std::int32_t& position) {
    const std::int32_t count = form.ListView2->count();
    if (form.Option4->isChecked()) {
        do {
            position = conv::roundToInt32(GetRandomNumber(count));
        } while (once && m_used.contains(position));
        if (once)
            m_used.insert(position);
    } else if (form.Option5->isChecked()) {
        m_counter = NextInOrder(m_counter, count);
        position = m_counter;
        Slideshow().lCurrentItem = m_counter;
    }
}
