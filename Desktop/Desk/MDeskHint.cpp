/*
 * A grey note that styles its base text and lets its height follow its width.
 */
#include "Desktop/Desk/MDeskHint.h"

#include "Desktop/Style/Palette.h"

namespace {
struct DeskHintStyle
{
    Type::Face face = Type::deskSmall;
};
const DeskHintStyle DESKHINT;
} // namespace

MDeskHint::MDeskHint(const QString &text, QWidget *parent) : MText(text, parent)
{
    setFont(DESKHINT.face);
    setColor(W::c().muted);
    setMaxLines(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QSizePolicy sp = sizePolicy();
    // The two-argument setSizePolicy() builds a fresh policy without this flag, so it comes after.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}
