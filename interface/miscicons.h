#pragma once
// MiscIcons: the frame's small icons (its image list miscIL) and the tabs' page-state
// icons (ProgressIL), drawn by code so that no picture file has to ship with the program.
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

// The tab strip's page-state icons (the frame's ProgressIL), in pairs: the
// even one for a normal tab, the odd one for a shrunk tab. 0/1 to 6/7 a page
// loading, by quarter of its progress; 8/9 a page complete; 10/11 the
// highlight blink.
constexpr int TabImageCount = 12;
ImageList TabImages();

} // namespace MiscIcons
