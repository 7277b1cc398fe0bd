/*
 * Configures an MText as a header cell; the Ignored width policy lets the column set the width,
 * however long the text is.
 */
#include "Desktop/Components/MTh.h"

#include "Desktop/Style/Palette.h"

namespace {
struct ThStyle
{
    Type::Face list = Type::footnote;
    Type::Face face = Type::caption.at(Type::MEDIUM);
};
const ThStyle TH;
} // namespace

MTh::MTh(const QString &text, bool list, QWidget *parent) : MText(text, parent)
{
    setFont(list ? TH.list : TH.face);
    setColor(W::c().muted);
    setMaxLines(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}
