#pragma once

#include "playback/MpvCore.h"

#include <array>
#include <cstddef>

// The two cores of one player: the current one plays the item on screen, the spare one gets the
// next item ready meanwhile, paused on its first frame. At the switch they change roles.
class MpvCorePair {
public:
    MpvCorePair(MpvCore::Output output, MpvCore::Decoding decoding)
        : m_cores{MpvCore(output, decoding), MpvCore(output, decoding)} {}

    MpvCore& current() { return m_cores[m_current]; }
    const MpvCore& current() const { return m_cores[m_current]; }
    MpvCore& spare() { return m_cores[1 - m_current]; }
    std::size_t currentIndex() const { return m_current; }
    std::array<MpvCore, 2>& both() { return m_cores; }

    void swap() { m_current = 1 - m_current; }

private:
    std::array<MpvCore, 2> m_cores;
    std::size_t m_current = 0;
};
