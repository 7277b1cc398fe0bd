/*
 * Styles a one-line muted table title, a little smaller and lighter in lists, whose ignored width
 * hint lets the layout set its width.
 */
#include "Mac/Components/MTh.h"

#include "Mac/Palette.h"

namespace {
struct ThStyle
{
    qreal listSize = 11.22, listWeight = 400;
    qreal size = 11.73, weight = 500;
};
const ThStyle TH;
} // namespace

MTh::MTh(const QString &text, bool list, QWidget *parent) : MText(text, parent)
{
    setFont(list ? TH.listSize : TH.size, list ? TH.listWeight : TH.weight);
    setColor(W::c().muted);
    setMaxLines(1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}
