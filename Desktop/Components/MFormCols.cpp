/*
 * Lays cells out in a grid whose column count follows from the width, with equal columns and each
 * row as tall as its tallest cell. MFormCols installs an MFormColsLayout on itself and passes its
 * widgets on, and its static functions hold the column arithmetic for both. Measuring and placing
 * share arrange(): heightForWidth() runs it without moving anything and setGeometry() runs it to
 * place the cells, so both follow the same rows.
 */
#include "Desktop/Components/MFormCols.h"

#include <QStyle>
#include <QtMath>

namespace {
struct FormColsStyle
{
    qreal minColumn = 400;
    qreal gap = 16;
};
const FormColsStyle FORMCOLS;
} // namespace

MFormCols::MFormCols(QWidget *parent) : MFormCols(FORMCOLS.minColumn, FORMCOLS.gap, parent)
{
}

MFormCols::MFormCols(qreal minColumn, qreal gap, QWidget *parent) : QWidget(parent)
{
    // Given this widget as parent, the layout installs itself and is owned by it, which is why
    // addWidget() can rely on layout().
    new MFormColsLayout(minColumn, gap, this);
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Preferred);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void MFormCols::addWidget(QWidget *cell)
{
    layout()->addWidget(cell);
}

int MFormCols::columnsFor(qreal width)
{
    return columnsFor(width, FORMCOLS.minColumn, FORMCOLS.gap);
}

qreal MFormCols::columnWidth(qreal width)
{
    return columnWidth(width, FORMCOLS.minColumn, FORMCOLS.gap);
}

int MFormCols::columnsFor(qreal width, qreal minColumn, qreal gap)
{
    // The largest n >= 1 with n × minColumn + (n − 1) × gap <= width.
    const int n = int(std::floor((width + gap) / (minColumn + gap)));
    // A width of 300 gives floor(316 / 416) = 0, raised to one column; 816 gives 832 / 416 = 2.
    return qMax(1, n);
}

qreal MFormCols::columnWidth(qreal width, qreal minColumn, qreal gap)
{
    const int n = columnsFor(width, minColumn, gap);
    // A width of 1000 has two columns of (1000 - 16) / 2 = 492.
    return qMax<qreal>(0, (width - (n - 1) * gap) / n);
}

MFormColsLayout::MFormColsLayout(QWidget *parent) : MFormColsLayout(FORMCOLS.minColumn, FORMCOLS.gap, parent)
{
}

MFormColsLayout::MFormColsLayout(qreal minColumn, qreal gap, QWidget *parent)
    : QLayout(parent), minColumn(minColumn), gap(gap)
{
    setContentsMargins(0, 0, 0, 0);
}

MFormColsLayout::~MFormColsLayout()
{
    // The layout owns its items, but deleting a widget's item leaves the widget itself to its
    // parent.
    qDeleteAll(items);
}

void MFormColsLayout::addItem(QLayoutItem *item)
{
    items.append(item);
}

QLayoutItem *MFormColsLayout::itemAt(int index) const
{
    // value() gives null past the end, the sign by which Qt stops walking a layout.
    return items.value(index);
}

QLayoutItem *MFormColsLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    return items.takeAt(index);
}

int MFormColsLayout::count() const
{
    return int(items.size());
}

QSize MFormColsLayout::sizeHint() const
{
    int w = 0;
    for (QLayoutItem *item : items)
        w = qMax(w, item->sizeHint().width());
    w = qMax(w, int(minColumn));
    return QSize(w, heightForWidth(w));
}

QSize MFormColsLayout::minimumSize() const
{
    int w = 0;
    for (QLayoutItem *item : items)
        w = qMax(w, item->minimumSize().width());
    return QSize(w, 0);
}

bool MFormColsLayout::hasHeightForWidth() const
{
    return true;
}

int MFormColsLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

Qt::Orientations MFormColsLayout::expandingDirections() const
{
    return Qt::Horizontal;
}

void MFormColsLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int MFormColsLayout::arrange(const QRect &rect, bool apply) const
{
    const int n = MFormCols::columnsFor(rect.width(), minColumn, gap);
    const qreal cw = MFormCols::columnWidth(rect.width(), minColumn, gap);
    const QWidget *host = parentWidget();
    qreal y = rect.y();
    for (qsizetype start = 0; start < items.size(); start += n) {
        int rowHeight = 0;
        for (qsizetype i = start; i < qMin<qsizetype>(start + n, items.size()); ++i) {
            QLayoutItem *item = items.at(i);
            // A hidden cell adds no height yet keeps its place, since the column comes from the
            // index.
            if (item->isEmpty())
                continue;
            const int w = qRound(cw);
            const int h = item->hasHeightForWidth() ? item->heightForWidth(w) : item->sizeHint().height();
            rowHeight = qMax(rowHeight, h);
            if (apply) {
                const int column = int(i - start);
                // Each x starts from the unrounded width, so rounding does not add up: at 1300 the
                // columns begin at 0, 439 and 877.
                const qreal x = rect.x() + column * (cw + gap);
                QRect cell(qRound(x), qRound(y), w, h);
                if (host)
                    cell = QStyle::visualRect(host->layoutDirection(), rect, cell);
                item->setGeometry(cell);
            }
        }
        // Five cells in two columns make three rows with two gaps, none after the last.
        y += rowHeight + (start + n < items.size() ? gap : 0);
    }
    return qCeil(y - rect.y());
}
