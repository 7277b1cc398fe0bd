/*
 * Builds the fixed-width columns that sheets use for content and buttons. innerWidth() sets the
 * width of both body() and footColumn(), so texts and buttons line up. The widgets come back
 * without a parent unless one is passed to text(), and the caller has to place them in a sheet.
 */
#include "Desktop/Docs/DocSheetKit.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"

#include <QVBoxLayout>
#include <QWidget>

namespace {
struct KitStyle
{
    int side = 18; // the sheet's body and footer margins
    int footGap = 8;
    int shadowRoom = 4; // under the last button, where its raised look casts its shadow
};
const KitStyle KIT;

// A column whose height is what its content needs at its one width.
class SheetBody : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override
    {
        const QSize base = QWidget::sizeHint();
        if (!layout() || !layout()->hasHeightForWidth())
            return base;
        // The height is measured at minimumWidth(), which body() fixes to the inner width, so
        // wrapped lines are counted for the width they will really have.
        return QSize(width() > 0 ? width() : base.width(), layout()->totalHeightForWidth(minimumWidth()));
    }
};
} // namespace

int DocSheetKit::innerWidth(qreal sheetWidth)
{
    // The margin is taken off both sides: a sheet of 440 leaves 404.
    return qRound(sheetWidth) - 2 * KIT.side;
}

QWidget *DocSheetKit::body(qreal sheetWidth, QVBoxLayout **box)
{
    auto *column = new SheetBody;
    column->setFixedWidth(innerWidth(sheetWidth));
    *box = new QVBoxLayout(column);
    (*box)->setContentsMargins(0, 0, 0, 0);
    (*box)->setSpacing(0);
    return column;
}

MText *DocSheetKit::text(const QString &source, qreal px, qreal weight, const Color &color, int maxLines,
                         bool verbatim, QWidget *parent)
{
    auto *t = Kit::text(source, {px, weight}, color, {.verbatim = verbatim, .lines = maxLines, .parent = parent});
    // A text that may take several lines must be free to change its height with its content.
    if (maxLines != 1)
        t->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return t;
}

QWidget *DocSheetKit::footColumn(const QList<QWidget *> &buttons, qreal sheetWidth)
{
    auto *column = new QWidget;
    column->setFixedWidth(innerWidth(sheetWidth));
    auto *box = new QVBoxLayout(column);
    // Children are clipped to the column, so without this margin the last button's shadow would be
    // cut off.
    box->setContentsMargins(0, 0, 0, KIT.shadowRoom);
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
