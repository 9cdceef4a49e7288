#pragma once
// MiscIcons: the frame's small icons (its image list miscIL), drawn by code so
// that no picture file has to ship with the program.
//
// Positions are fixed; the status bar's panels and the address bar's typed
// entries name them by number.
#include "platform/widgets/imagelist.h"

namespace MiscIcons {

enum Icon {
    Options = 0,     // the options panel
    KillerOff = 1,   // popup killer switched off
    Secure = 2,      // the page came over a secure connection
    KillerOn = 3,    // popup killer switched on
    TypedAddress = 4, // an address the user typed (the address bar's list)
    Blink = 5,       // the killer's indicator flashing after a refused popup
    Count
};

// The six 16 x 16 icons in position order.
ImageList Images();

} // namespace MiscIcons
