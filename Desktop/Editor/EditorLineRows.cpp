/*
 * Draws a list of lines as rows under a heading and lets one editor widget stand in for a row.
 * setLines compares the new list with the one last shown and passes new or changed lines to
 * refresh, which writes the texts and then calls sayRow for the spoken ones. The lists rows and
 * shown run in parallel, shown[i] being the line that rows[i] displays, so they must grow and
 * shrink together. The layout keeps the heading at item 0 and the rows from item 1, and
 * placeEditor counts on that order. Clicks leave through two callbacks with the row's index.
 */
#include "Desktop/Editor/EditorLineRows.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/editor/EditorLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Editor/LineIconBtn.h"
#include "Desktop/Editor/MTitleCombo.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct LineRowsStyle
{
    int headHeight = 20;
    int headPadH = 12;
    int headPadBottom = 10;
    int rowPadV = 16;
    int rowPadH = 12;
    int editorPadV = 8;
    int actsGap = 4;
    Type::Face head = Type::footnote;
    Type::Face desc{13.6, Type::REGULAR};
    qreal qtySize = 15.4; // drawn at 13.09
    qreal amountSize = 15.4;
    qreal priceWeight = Type::REGULAR;
    qreal totalWeight = 650;
};
constexpr LineRowsStyle ROWS;

Color rowHover()
{
    return W::c().wash;
}

MText *headText(const QString &source, QWidget *parent)
{
    return Kit::text(source, ROWS.head, W::c().muted, {.parent = parent});
}

} // namespace

// One line's row and the separator under it.
class EditorLineRows::Row : public QWidget
{
public:
    // The index is fixed for the row's life and is captured by its click handlers. That holds
    // because setLines adds and drops rows at the end and never moves one; a row inserted in the
    // middle would leave those after it opening and deleting the wrong line. The texts start
    // empty, so refresh has to follow.
    Row(EditorLineRows *owner, int index) : QWidget(owner)
    {
        auto *stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(0);
        button = new MRowButton(0, rowHover(), this);
        button->setObjectName(QStringLiteral("lineRow"));
        desc = new MText(QString());
        desc->setVerbatim(true);
        desc->setFont(ROWS.desc);
        desc->setColor(W::c().ink);
        desc->setMaxLines(2);
        qty = new MAmount(QString(), ROWS.qtySize, Type::REGULAR, W::c().ink);
        price = new MAmount(QString(), ROWS.amountSize, ROWS.priceWeight, W::c().ink);
        total = new MAmount(QString(), ROWS.amountSize, ROWS.totalWeight, W::c().ink);
        auto *acts = new QWidget;
        auto *actLine = new QHBoxLayout(acts);
        actLine->setContentsMargins(0, 0, 0, 0);
        actLine->setSpacing(ROWS.actsGap);
        // The callback is looked up at the click and not copied here, so one set after the rows
        // were made still takes effect, and a click while none is set does nothing.
        edit = new LineIconBtn(Icons::Edit(), QStringLiteral("עריכת השורה"), false, [owner, index] {
            if (owner->onOpen)
                owner->onOpen(index);
        }, acts);
        trash = new LineIconBtn(Icons::Trash(), QStringLiteral("מחיקת השורה"), true, [owner, index] {
            if (owner->onRemove)
                owner->onRemove(index);
        }, acts);
        actLine->addStretch(1);
        actLine->addWidget(edit);
        actLine->addWidget(trash);
        auto *cols = new LineCols(desc, qty, price, total, acts);
        cols->setContentsMargins(ROWS.rowPadH, ROWS.rowPadV, ROWS.rowPadH, ROWS.rowPadV);
        // Centred in the row at the height its width needs: a long description
        // takes its second line.
        cols->layout()->setAlignment(desc, Qt::AlignVCenter);
        cols->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        button->setLabel(cols);
        // The whole cell: the columns line up, and a long description may take a
        // second line. The row's own buttons must take their clicks, so the label
        // is not see-through to the mouse; a click elsewhere on it falls to the row.
        button->layout()->setAlignment(cols, Qt::Alignment());
        cols->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        button->setAction([owner, index] {
            if (owner->onOpen)
                owner->onOpen(index);
        });
        stack->addWidget(button);
        stack->addWidget(new MRowLine(this));
    }

    MRowButton *button;
    MText *desc;
    MAmount *qty;
    MAmount *price;
    MAmount *total;
    LineIconBtn *edit;
    LineIconBtn *trash;
};

EditorLineRows::EditorLineRows(QWidget *parent) : QWidget(parent), box(new QVBoxLayout(this))
{
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);

    head = new QWidget(this);
    auto *headStack = new QVBoxLayout(head);
    headStack->setContentsMargins(0, 0, 0, 0);
    headStack->setSpacing(0);
    // Kept in a field because setTotalHead can reword it later and sayRow speaks it before each
    // total.
    totalHead = headText(QStringLiteral("סה״כ לפני מע״מ"), nullptr);
    auto *cols = new LineCols(headText(QStringLiteral("תיאור"), nullptr), headText(QStringLiteral("כמות"), nullptr),
                              headText(QStringLiteral("מחיר ליחידה"), nullptr), totalHead, new QWidget, head);
    // The side padding is 12 here and in the rows; the two must stay equal for the headings to
    // stand over their columns.
    cols->setContentsMargins(ROWS.headPadH, 0, ROWS.headPadH, ROWS.headPadBottom);
    // The bottom padding counts within the fixed height: 20 + 10 = 30.
    cols->setFixedHeight(ROWS.headHeight + ROWS.headPadBottom);
    headStack->addWidget(cols);
    headStack->addWidget(new MRowLine(head));
    box->addWidget(head);
    // Hidden until setLines brings a first line.
    head->hide();
}

QString EditorLineRows::plainNum(const Decimal &value)
{
    return plainText(value);
}

void EditorLineRows::setOnOpen(std::function<void(int)> open)
{
    onOpen = std::move(open);
}

void EditorLineRows::setOnRemove(std::function<void(int)> remove)
{
    onRemove = std::move(remove);
}

void EditorLineRows::setTotalHead(const QString &source)
{
    if (totalHead->text() == source)
        return;
    totalHead->setText(source);
    // The heading is part of the spoken figures, so the rows must be described again; their drawn
    // texts do not depend on it.
    for (Row *row : std::as_const(rows))
        sayRow(row);
}

QString EditorLineRows::totalHeadText() const
{
    return totalHead->text();
}

void EditorLineRows::setCurrency(const QString &code)
{
    if (code == currency)
        return;
    currency = code;
    // Rows hold finished text, not amounts, so the money is formatted again from the lines kept in
    // shown.
    for (qsizetype i = 0; i < rows.size(); ++i)
        refresh(rows[i], shown[i]);
}

// Writes a line's texts into its row. sayRow comes last because it reads them back from the
// widgets; called earlier it would describe the old figures.
void EditorLineRows::refresh(Row *row, const Line &line)
{
    row->desc->setText(line.description);
    row->qty->setText(plainNum(line.quantity));
    // The unit on the total's basis, before VAT, as the issued document shows it: a
    // price typed with VAT shows its part before VAT here (the line's editor keeps
    // it as typed).
    row->price->setText(money(unitBeforeVat(line), currency));
    // The line's own net is used when it has one. Otherwise the total is plain quantity times
    // price, so 2 at 100 shows 200, with no discount taken off.
    row->total->setText(money(line.net ? *line.net : line.quantity * line.unitPrice, currency));
    sayRow(row);
}

void EditorLineRows::sayRow(Row *row)
{
    // A reader hears the line by its description, then each figure after its
    // column's head, which the row does not draw: "quantity 2", "unit price
    // ₪100.00", the total under its head.
    Kit::followLang(row->button, [this, row] {
        const QString figures = QStringList{I18n::t(QStringLiteral("כמות")) + u' ' + row->qty->text(),
                                            I18n::t(QStringLiteral("מחיר ליחידה")) + u' ' + row->price->text(),
                                            totalHead->shown() + u' ' + row->total->text()}
                                    .join(QStringLiteral(", "));
        // Runs of spaces and line breaks become single spaces, so a description of blanks counts
        // as empty and the figures become the name instead.
        const QString desc = row->desc->shown().simplified();
        row->button->setAccessibleName(desc.isEmpty() ? figures : desc);
        row->button->setAccessibleDescription(desc.isEmpty() ? QString() : figures);
        // Every row's edit and delete buttons say the same: each tells its line.
        row->edit->setAccessibleDescription(desc);
        row->trash->setAccessibleDescription(desc);
    });
}

void EditorLineRows::setLines(const QList<Line> &lines)
{
    // The editor is out of the layout while rows come and go, leaving just the heading and the
    // rows until placeEditor puts it back.
    if (editor)
        box->removeWidget(editor);
    // Going from five lines to three drops rows 4 and 3. A line deleted from the middle is handled
    // the same way: the rows after it take over their neighbours' lines and the last widget goes.
    while (rows.size() > lines.size()) {
        Row *gone = rows.takeLast();
        shown.removeLast();
        box->removeWidget(gone);
        Kit::dispose(gone);
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i < rows.size()) {
            if (!(shown[i] == lines[i])) {
                shown[i] = lines[i];
                refresh(rows[i], lines[i]);
            }
            continue;
        }
        auto *row = new Row(this, int(i));
        refresh(row, lines[i]);
        rows.append(row);
        shown.append(lines[i]);
        box->addWidget(row);
    }
    head->setVisible(!rows.isEmpty());
    // The number of rows may have changed, and with it the place after the last one.
    placeEditor();
}

void EditorLineRows::setEditor(QWidget *widget, qint64 at)
{
    // A replaced editor is taken out and hidden but not deleted; it stays with whoever made it.
    if (editor && editor != widget) {
        box->removeWidget(editor);
        editor->hide();
    }
    editor = widget;
    open = at;
    placeEditor();
}

void EditorLineRows::placeEditor()
{
    // With open at -1, or at or past the end, no index matches and the rows all show.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i]->setVisible(i != open);
    if (!editor)
        return;
    box->removeWidget(editor);
    if (open < 0) {
        editor->hide();
        return;
    }
    // After the heading (item 0), in the place of the open row or after the last.
    const int at = 1 + int(std::min<qint64>(open, rows.size()));
    // With three rows and open at 1 this is item 2, just before the hidden row it stands in for; a
    // hidden row keeps its layout item, so the count holds. With open at 3 or more it is item 4,
    // the end.
    box->insertWidget(at, editor);
    editor->show();
}

MRowButton *EditorLineRows::row(int index) const
{
    // An index outside the rows gives null, so callers must check: with three rows, -1 and 3 both
    // do.
    return index >= 0 && index < rows.size() ? rows[index]->button : nullptr;
}

LineIconBtn *EditorLineRows::editButton(int index) const
{
    return index >= 0 && index < rows.size() ? rows[index]->edit : nullptr;
}

LineIconBtn *EditorLineRows::removeButton(int index) const
{
    return index >= 0 && index < rows.size() ? rows[index]->trash : nullptr;
}

QStringList EditorLineRows::rowTexts(int index) const
{
    if (index < 0 || index >= rows.size())
        return {};
    const Row *r = rows[index];
    return {r->desc->text(), r->qty->text(), r->price->text(), r->total->text()};
}
