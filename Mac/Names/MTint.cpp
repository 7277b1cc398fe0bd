/*
 * Pairs a fixed tint with a background that has a light and a dark value, one pair per method,
 * built on first call and returned by reference from then on.
 */
#include "Mac/Names/MTint.h"

#include "Mac/Palette.h"

const MTintPair &MTint::green()
{
    static const MTintPair pair{Color::fixed(0xFF12A37F), Color::dyn(0xFFDEF2ED, 0xFF1F332E)};
    return pair;
}

const MTintPair &MTint::blue()
{
    static const MTintPair pair{Color::fixed(0xFF2A78D6), Color::dyn(0xFFE3EEFA, 0xFF222C38)};
    return pair;
}

const MTintPair &MTint::amber()
{
    static const MTintPair pair{Color::fixed(0xFFC98500), Color::dyn(0xFFFEF3E3, 0xFF3A3122)};
    return pair;
}

const MTintPair &MTint::violet()
{
    static const MTintPair pair{Color::fixed(0xFF7A55D0), Color::dyn(0xFFEDE7F9, 0xFF2D2638)};
    return pair;
}

const MTintPair &MTint::red()
{
    // Taken from the shared palette, so this tint follows a change to danger there.
    static const MTintPair pair{W::c().danger, Color::dyn(0xFFF9E5E4, 0xFF3A2422)};
    return pair;
}
