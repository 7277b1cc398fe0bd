#include "Desktop/Components/SimpleTable.h"

#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MTh.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

struct SimpleTableStyle
{
    int sidePad = 20;   // the header's and the rows' inset from the card's edges
    int headBelow = 14; // between the titles and the card
    int rowH = 58;
    int gap = 12;       // after each cell, inside its column
    int emptyAbove = 40;
    qreal radius = 26;
    Type::Face empty = Type::callout;
};
const SimpleTableStyle SIMPLE;

// Lays the cells out in the columns' widths (none: an equal share of the rest),
// each cell with the gap on its trailing side, so that the header and the rows
// line up.
void placeCells(QHBoxLayout *row, const QList<QWidget *> &cells, const QList<std::optional<int>> &widths, bool gaps)
{
    row->setSpacing(0);
    for (int i = 0; i < cells.size(); ++i) {
        const std::optional<int> w = widths.value(i); // none past the list
        auto *holder = new QWidget;
        auto *box = new QHBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        cells[i]->setMinimumWidth(0);
        cells[i]->setSizePolicy(QSizePolicy::Ignored, cells[i]->sizePolicy().verticalPolicy());
        box->addWidget(cells[i], 1);
        // A box layout runs with the reading direction, so this is the trailing side.
        if (gaps)
            box->addSpacing(SIMPLE.gap);
        if (w)
            holder->setFixedWidth(*w);
        else
            holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(holder, w ? 0 : 1);
    }
}

// The rounded card of the rows, on the list-card colour, clipping its rows.
class SimpleCard : public QWidget
{
public:
    SimpleCard()
    {
        box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
    }
    QVBoxLayout *box;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(W::c().tableBg));
        p.drawRoundedRect(QRectF(rect()), SIMPLE.radius, SIMPLE.radius);
    }
    void resizeEvent(QResizeEvent *) override
    {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), SIMPLE.radius, SIMPLE.radius);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
};

// A row that runs its action when clicked anywhere on it, with the row-hover fill.
class ClickRow : public MHandButton
{
public:
    explicit ClickRow(QWidget *parent = nullptr) : MHandButton(parent) { hoverRow(this, 0, W::c().tableHead); }

protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

QWidget *simpleTable(const QStringList &titles, const QList<std::optional<int>> &widths, int count,
                     const std::function<SimpleRow(int)> &row)
{
    auto *table = new QWidget;
    table->setObjectName(QStringLiteral("simpleTable"));
    auto *stack = new QVBoxLayout(table);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto *head = new QWidget;
    head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(SIMPLE.sidePad, 0, SIMPLE.sidePad, SIMPLE.headBelow);
    QList<QWidget *> heads;
    for (const QString &t : titles)
        heads.append(new MTh(t, true));
    placeCells(headRow, heads, widths, false);
    stack->addWidget(head);

    if (count == 0) {
        auto *empty = new MText(QStringLiteral("אין מה להציג"));
        empty->setFont(SIMPLE.empty);
        empty->setColor(W::c().sub);
        empty->setObjectName(QStringLiteral("simpleEmpty"));
        auto *centre = new QHBoxLayout;
        centre->setContentsMargins(0, SIMPLE.emptyAbove, 0, 0);
        centre->addStretch();
        centre->addWidget(empty);
        centre->addStretch();
        stack->addLayout(centre);
        return table;
    }
    auto *card = new SimpleCard;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            auto *line = new QWidget;
            auto *lineBox = new QHBoxLayout(line);
            lineBox->setContentsMargins(SIMPLE.sidePad, 0, SIMPLE.sidePad, 0);
            lineBox->addWidget(new MRowLine);
            card->box->addWidget(line);
        }
        const SimpleRow made = row(i);
        QWidget *click = nullptr;
        if (made.action) {
            auto *live = new ClickRow;
            live->setAction(made.action);
            click = live;
        } else {
            // Takes no clicks, shows no hover fill and no pointing hand.
            click = new QWidget;
        }
        click->setObjectName(QStringLiteral("simpleRow"));
        click->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        click->setFixedHeight(SIMPLE.rowH);
        auto *cells = new QHBoxLayout(click);
        cells->setContentsMargins(SIMPLE.sidePad, 0, SIMPLE.sidePad, 0);
        for (QWidget *c : made.cells)
            c->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeCells(cells, made.cells, widths, true);
        card->box->addWidget(click);
    }
    stack->addWidget(card);
    return table;
}
