/*
 * Builds a card with a heading row and either a fixed number of rows or a line saying there is
 * nothing to show. The caller's function supplies the cells and optional action of each row as the
 * loop reaches it. Headings and rows pass through the same placing routine with the same widths,
 * padding and gap, which is what keeps the columns in line.
 */
#include "Mac/Components/SimpleTable.h"

#include "Mac/Components/HoverRow.h"
#include "Mac/Components/MCard.h"
#include "Mac/Components/MHandButton.h"
#include "Mac/Components/MRowLine.h"
#include "Mac/Components/MText.h"
#include "Mac/Components/MTh.h"
#include "Mac/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct SimpleTableStyle
{
    int sidePad = 20;
    int headH = 36;
    int rowH = 48;
    int gap = 12;
    Color hover = W::c().wash;
};
const SimpleTableStyle SIMPLE;

// A column with a width is fixed, and one without, or past the end of the list, shares what is
// left. In a row 400 wide, widths of 80, none and 60 leave the middle 400 - 40 padding - 24 gaps -
// 140 = 196.
void placeCells(QHBoxLayout *row, const QList<QWidget *> &cells, const QList<std::optional<int>> &widths)
{
    for (int i = 0; i < cells.size(); ++i) {
        const std::optional<int> w = i < widths.size() ? widths[i] : std::nullopt;
        if (w)
            cells[i]->setFixedWidth(*w);
        row->addWidget(cells[i], w ? 0 : 1);
    }
}

// A row that runs its action when clicked anywhere on it.
class ClickRow : public MHandButton
{
public:
    explicit ClickRow(QWidget *parent = nullptr) : MHandButton(parent) { hoverRow(this, 0, SIMPLE.hover); }

protected:
    // QAbstractButton leaves painting to its subclasses, so an override is required. It draws
    // nothing because the cells are child widgets that paint themselves.
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

QWidget *simpleTable(const QStringList &titles, const QList<std::optional<int>> &widths, int count,
                     const std::function<SimpleRow(int)> &row)
{
    // Created without a parent: the caller has to place it in a layout or delete it.
    auto *table = new MCard(0);
    table->setObjectName(QStringLiteral("simpleTable"));
    auto *head = new QWidget;
    head->setFixedHeight(SIMPLE.headH);
    head->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(SIMPLE.sidePad, 0, SIMPLE.sidePad, 0);
    headRow->setSpacing(SIMPLE.gap);
    QList<QWidget *> heads;
    for (const QString &t : titles) {
        // Each title in a holder of its own, so that a fixed width holds.
        auto *cell = new QWidget;
        auto *box = new QHBoxLayout(cell);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(new MTh(t, true), 1);
        heads.append(cell);
    }
    placeCells(headRow, heads, widths);
    table->addWidget(head);
    // The row function is not called for an empty table.
    if (count == 0) {
        auto *empty = new MText(QStringLiteral("אין מה להציג"));
        empty->setColor(W::c().sub);
        empty->setContentsMargins(SIMPLE.sidePad, SIMPLE.gap, SIMPLE.sidePad, SIMPLE.gap);
        empty->setObjectName(QStringLiteral("simpleEmpty"));
        table->addWidget(empty);
        return table;
    }
    for (int i = 0; i < count; ++i) {
        // Added before each row, so a line also parts the headings from the first row and none
        // follows the last.
        table->addWidget(new MRowLine);
        // Called once per index, in order. The cells must be new widgets, since the row's layout
        // takes them in as children of the line.
        const SimpleRow made = row(i);
        QWidget *line = nullptr;
        // A row without an action stays a plain widget, with no hover wash or hand cursor.
        if (made.action) {
            auto *click = new ClickRow;
            click->setAction(made.action);
            line = click;
        } else {
            line = new QWidget;
        }
        line->setObjectName(QStringLiteral("simpleRow"));
        line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        line->setFixedHeight(SIMPLE.rowH);
        auto *cells = new QHBoxLayout(line);
        cells->setContentsMargins(SIMPLE.sidePad, 0, SIMPLE.sidePad, 0);
        cells->setSpacing(SIMPLE.gap);
        // Lets the mouse through to the row, so a click on a cell's text still runs the action. A
        // control placed in a cell gets no clicks of its own.
        for (QWidget *c : made.cells)
            c->setAttribute(Qt::WA_TransparentForMouseEvents);
        placeCells(cells, made.cells, widths);
        table->addWidget(line);
    }
    return table;
}
