/*
 * Gives each shared colour its values and keeps them in one object that W::c() returns by
 * reference. Color::dyn takes the light value first and the dark one second, while Color::fixed
 * uses one value for both. The members are const, so the constructor is the only place that can
 * set them.
 */
#include "Mac/Palette.h"

// Members are initialised in the order the header declares them, whatever the order here, so keep
// the two lists alike when adding a colour. The hex values carry alpha in their top byte:
// 0x99000000 is black at 153 of 255, or 60 percent. hairline and divider are built from QColor
// because their alphas are given as fractions, such as 0.08.
Palette::Palette()
    : bg(Color::dyn(0xFFFAFAFA, 0xFF000000))
    , card(Color::dyn(0xFFFFFFFF, 0xFF212121))
    , soft(Color::dyn(0xFFE5EAF0, 0xFF2F3032))
    , raised(Color::dyn(0xFFFFFFFF, 0xFF2F3032))
    , ink(Color::dyn(0xE6000000, 0xF2FFFFFF))
    , rootInk(Color::dyn(0xE6000000, 0xFFD1D1D1))
    , sub(Color::dyn(0x99000000, 0xB3FFFFFF))
    , muted(Color::dyn(0x8F000000, 0xA3FFFFFF))
    , icon(Color::dyn(0xFF666666, 0xFFB3B3B3))
    , iconSoft(Color::dyn(0xFF757575, 0xFFA3A3A3))
    , hairline(QColor(0, 0, 0, 31), QColor::fromRgbF(211 / 255.f, 227 / 255.f, 253 / 255.f, 0.08f))
    , divider(QColor::fromRgbF(4 / 255.f, 30 / 255.f, 73 / 255.f, 0.1f), QColor::fromRgbF(211 / 255.f, 227 / 255.f, 253 / 255.f, 0.08f))
    , faint(Color::dyn(0x4D000000, 0x4DFFFFFF))
    , stroke(Color::dyn(0x1A000000, 0x1AFFFFFF))
    , blue(Color::fixed(0xFF246DC8))
    , orange(Color::fixed(0xFFFF8F00))
    , white(Color::fixed(0xFFFFFFFF))
    , avatar(Color::dyn(0xFF246DC8, 0xFF4488DB))
    , accent(Color::dyn(0xFF246DC8, 0xFF5A9CF0))
    , green(Color::dyn(0xFF0B775C, 0xFF12A37F))
    , check(Color::fixed(0xFF12A37F))
    , navy(Color::dyn(0xFF0E2240, 0xF2FFFFFF))
    , ok(Color::dyn(0xFF146C2E, 0xFF6DD58C))
    , warn(Color::dyn(0xFFBF360C, 0xFFFFB300))
    , danger(Color::dyn(0xFFB3261E, 0xFFEC928E))
    , hover(Color::dyn(0x0A000000, 0x0AFFFFFF))
    , scrim(Color::dyn(0x52000000, 0x8C000000))
    , wash(Color::dyn(0x0F000000, 0x14FFFFFF))
    , tableBg(Color::dyn(0xFFFFFFFF, 0xFF1B1B1B))
    , tableHead(Color::dyn(0xFFEEF0F3, 0xFF2A2A2A))
    , actBtn(Color::dyn(0xFFFFFFFF, 0xFF3D3D3D))
    , link(Color::dyn(0xFF246DC8, 0xFF6AA5EA))
    , sampleInk(Color::fixed(0xFF50411A))
    , sampleBg(Color::fixed(0xFFF5B301))
    , ageing{Color::dyn(0xFFA8C7FA, 0xFFAECBFA), Color::fixed(0xFF7CACF8),
              Color::dyn(0xFF4285F4, 0xFF4C8DF6), Color::fixed(0xFF0B57D0)}
    , deskSide(Color::dyn(0xFFEDEDF0, 0xFF1E1E21))
    , deskBar(Color::dyn(0xFFF6F6F8, 0xFF2A2A2D))
    , deskLine(Color::dyn(0xFFDCDCE1, 0xFF38383E))
    , deskBg(Color::dyn(0xFFFFFFFF, 0xFF161618))
    , deskBgAlt(Color::dyn(0xFFF5F5F7, 0xFF1D1D20))
    , deskBlue(Color::dyn(0xFF1F6FD1, 0xFF2A72D8))
    , deskBlueDim(Color::dyn(0xFF6B93CC, 0xFF3D5E8F))
    , deskFillOn(Color::dyn(0xFFDCE6F5, 0xFF2F3540))
    , deskFill(Color::dyn(0xFFE6E6EB, 0xFF38383E))
    , deskTabs(Color::dyn(0xFFE4E4E8, 0xFF232326))
{
}

const Palette &W::c()
{
    // Being local, it is built at the first call, so static objects in other source files can read
    // colours whatever order they are initialised in.
    static const Palette palette;
    return palette;
}
