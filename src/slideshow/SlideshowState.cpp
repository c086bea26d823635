/*
 * Returns the one process-wide SlideshowState, built on first call.
 */
#include "slideshow/SlideshowState.h"

SlideshowState& Slideshow() {
    static SlideshowState state;
    return state;
}
