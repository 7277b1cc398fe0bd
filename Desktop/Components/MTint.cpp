/*
 * Hands out colour pairs taken from the palette. Each is a function-local static, built on its
 * first call and shared by all callers, so the returned reference can be kept while the program
 * runs.
 */
#include "Desktop/Components/MTint.h"

#include "Desktop/Style/Palette.h"

const MTintPair &MTint::green()
{
    static const MTintPair pair{W::c().check, W::c().tintGreenWash};
    return pair;
}

const MTintPair &MTint::blue()
{
    static const MTintPair pair{W::c().tileBlue, W::c().tintBlueWash};
    return pair;
}

const MTintPair &MTint::amber()
{
    static const MTintPair pair{W::c().tintAmber, W::c().tintAmberWash};
    return pair;
}

const MTintPair &MTint::violet()
{
    static const MTintPair pair{W::c().tintViolet, W::c().washViolet};
    return pair;
}

const MTintPair &MTint::red()
{
    static const MTintPair pair{W::c().danger, W::c().washRed};
    return pair;
}
