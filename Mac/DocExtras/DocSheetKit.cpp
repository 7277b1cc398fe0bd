/*
 * Builds the common parts of the document sheets, keeping their widths and gaps the same from
 * sheet to sheet.
 */
#include "Mac/DocExtras/DocSheetKit.h"

#include "Mac/Components/MText.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {
struct KitStyle
{
    int side = 18; // the sheet's body and footer margins
    int footGap = 8;
};
const KitStyle KIT;
} // namespace

int DocSheetKit::innerWidth(qreal sheetWidth)
{
    // A sheet of 420 leaves 384 between its margins.
    return qRound(sheetWidth) - 2 * KIT.side;
}

MText *DocSheetKit::text(const QString &source, qreal px, qreal weight, const Color &color, int maxLines,
                         bool verbatim, QWidget *parent)
{
    auto *t = new MText(source, parent);
    t->setFont(px, weight);
    t->setColor(color);
    t->setMaxLines(maxLines);
    t->setVerbatim(verbatim);
    // Text of more than one line needs a height that can follow its wrapping.
    if (maxLines != 1)
        t->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return t;
}

QWidget *DocSheetKit::footColumn(const QList<QWidget *> &buttons, qreal sheetWidth)
{
    // Has no parent yet, so the caller must give it one; the buttons become its children when the
    // layout takes them.
    auto *column = new QWidget;
    column->setFixedWidth(innerWidth(sheetWidth));
    auto *box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(KIT.footGap);
    for (QWidget *b : buttons)
        box->addWidget(b);
    return column;
}

void DocSheetKit::addBelow(QBoxLayout *column, QWidget *widget, int above)
{
    if (above > 0)
        column->addSpacing(above);
    column->addWidget(widget);
}
