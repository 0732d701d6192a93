#pragma once
// The help map of the parameters dialog (template 101 of poleline.rc): each box's control id and
// the context id of its topic in the help file "poleline", ended by (0, 0). WinHelpA takes it
// for the context-menu and F1 help of a box.

#include "host/afxdefs.h"

// clang-format off
const DWORD polelineHelpMap[] = {
    static_cast<DWORD>(-1), 499,  // weight per foot (the box's control id is -1)
    1002, 502,                    // coefficient of expansion
    1005, 505,                    // creep coefficient
    1008, 508,                    // maximum tension
    1018, 518,                    // maximum temperature
    1020, 520,                    // number of conductors
    1021, 521,                    // low sag temperature
    1022, 522,                    // high sag temperature
    1019, 519,                    // minimum temperature
    1025, 525,                    // sag table increment
    1010, 55,                     // x scale
    1011, 511,                    // y scale
    0, 0,
};
// clang-format on
