#pragma once

#include <QChar>
#include <cstdint>

// Follows the word "hide" typed into a player window, letter by letter in either case.
class HideTyping {
public:
    // Whether the key is one of h, i, d, e (the window keeps these keys from the player).
    static bool isHideLetter(QChar key);

    // Feeds one typed key; true when it completes the word.
    bool feed(QChar key);
    void reset();

    bool typing = false;
    std::int16_t step = 0;
};
