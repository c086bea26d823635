#include "player/HideTyping.h"

bool HideTyping::isHideLetter(QChar key) {
    const QChar lower = key.toLower();
    return lower == u'h' || lower == u'i' || lower == u'd' || lower == u'e';
}

void HideTyping::reset() {
    bHideTyping = false;
    iHideStep = 0;
}

bool HideTyping::feed(QChar key) {
    switch (key.toLower().unicode()) {
    case u'h':
        if (!bHideTyping && iHideStep == 0) {
            bHideTyping = true;
            iHideStep = 1;
        } else {
            reset();
        }
        return false;
    case u'i':
    case u'd': {
        const std::int16_t expected = key.toLower() == u'i' ? 1 : 2;
        if (bHideTyping && iHideStep == expected)
            ++iHideStep;
        else
            reset();
        return false;
    }
    case u'e':
        // An e out of turn leaves the word where it was.
        if (bHideTyping && iHideStep == 3) {
            reset();
            return true;
        }
        return false;
    default:
        reset();
        return false;
    }
}
