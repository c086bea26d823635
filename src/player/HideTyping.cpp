/*
 * Recognises the word hide one key at a time: step counts the letters matched so far, typing marks
 * a word under way, and any other key starts over.
 */
#include "player/HideTyping.h"

bool HideTyping::isHideLetter(QChar key) {
    const QChar lower = key.toLower();
    return lower == u'h' || lower == u'i' || lower == u'd' || lower == u'e';
}

void HideTyping::reset() {
    typing = false;
    step = 0;
}

bool HideTyping::feed(QChar key) {
    switch (key.toLower().unicode()) {
    case u'h':
        if (!typing && step == 0) {
            typing = true;
            step = 1;
        } else {
            reset();
        }
        return false;
    case u'i':
    case u'd': {
        // An i must come at step 1 and a d at step 2, so h, i, d take step to 3, ready for e.
        const std::int16_t expected = key.toLower() == u'i' ? 1 : 2;
        if (typing && step == expected)
            ++step;
        else
            reset();
        return false;
    }
    case u'e':
        // An e out of turn leaves the word where it was.
        if (typing && step == 3) {
            reset();
            return true;
        }
        return false;
    default:
        reset();
        return false;
    }
}
