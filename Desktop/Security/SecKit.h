#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/TypeScale.h"
#include "Shared/IconDef.h"

#include <QString>

#include <exception>
#include <optional>

class MText;
class QWidget;

// Shared values of the account-security views: the colour pairs of their tiles,
// the phone and handset icons, and the small text helpers every card uses.
namespace SecKit {

// The corners, lines and paddings the security cards share (their cards' own
// room inside is the kit's card padding, KitSizes::cardPad).
struct CardStyle
{
    qreal cardRadius = 12; // account cards, the failure card
    qreal boxRadius = 14; // boxed sections, soft boxes in the dark appearance
    int softBoxSide = 14; // a soft box's room at each side in the dark appearance, where it is filled
    qreal rowRadius = 10; // current-value rows in the dark appearance, warning boxes
    qreal divider = 1; // the line over soft boxes and rows in the light appearance
    int boxSide = KitSizes::boxSide; // the leading and trailing room of a boxed section's rows
    qreal dialogMark = 22; // the mark in an account dialog's head
};
inline const CardStyle CARDS;

// A pair of colours: the icon's colour and the tile (wash) behind it.
struct Tint
{
    Color icon;
    Color wash;
};

// The kit's grey pair: palette grey on the tile grey.
const Tint &TINT_GREY();
// The settings boxes' green, blue and amber pairs.
const Tint &TINT_GREEN();
const Tint &TINT_BLUE();
const Tint &TINT_AMBER();

// A mobile phone and a telephone handset, parsed once on first use.
const IconDef &ICON_PHONE();
const IconDef &ICON_CALL();

// The handset outline as path data (the compact form, 84 characters).
inline constexpr const char *CALL_PATH =
    "M5 4h4l2 5-2.5 1.5a11 11 0 005 5L15 13l5 2v4a2 2 0 01-2 2A16 16 0 013 6a2 2 0 012-2z";

// A painted text of the kit (translated when drawn unless verbatim).
MText *text(const QString &source, const Type::Face &face, const Color &color, QWidget *parent = nullptr);
MText *text(const QString &source, qreal px, qreal weight, const Color &color, QWidget *parent = nullptr);
// A text shown as given and laid out left to right (addresses, numbers, names).
MText *ltrText(const QString &value, const Type::Face &face, const Color &color, QWidget *parent = nullptr);
MText *ltrText(const QString &value, qreal px, qreal weight, const Color &color, QWidget *parent = nullptr);

// A value wrapped in a left-to-right isolate (U+2066 … U+2069).
QString ltrIsolate(const QString &value);
// Translates the sentence, then replaces every "{0}" by the isolated value.
QString fillLtr(const QString &sentence, const QString &value);
// Translates the sentence, then replaces every "{0}" by the value as given.
QString fillPlain(const QString &sentence, const QString &value);

// The reading direction of a line that follows the language in force.
Qt::LayoutDirection langDirection();
// The reading direction of a language's own name: right to left for "he" and "ar".
Qt::LayoutDirection directionOf(const QString &code);

} // namespace SecKit
