/*
 * Checks a 1-based position, then reads the path at position minus one.
 */
#include "medialist/PlayList.h"

#include "platform/Failure.h"

QString PlayList::item(std::int32_t position) const {
    if (position < 1 || position > count())
        throw Failure(QStringLiteral("Index out of bounds"));
    return m_paths.at(position - 1);
}
