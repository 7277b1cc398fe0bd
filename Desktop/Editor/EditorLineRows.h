#pragma once

#include "Core/data/records/Line.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

class LineIconBtn;
class MRowButton;
class MText;

// The saved lines of the editor under their column heading: one row per line
// (description, quantity, unit price, total and the edit and delete buttons, in
// the line columns), a separator under each. The heading shows only while there
// are lines. The line editor, when one line is open, stands in place of that
// line's row, or after the last row for a new line.
//
// A new list updates the rows in place: a row whose line is unchanged is left
// alone, a changed one only takes its new texts, and rows are made or dropped
// only at the end, so a save's answer on a long draft costs little more than the
// lines that changed.
class EditorLineRows : public QWidget
{
    Q_OBJECT

public:
    explicit EditorLineRows(QWidget *parent = nullptr);

    void setLines(const QList<Line> &lines);
    // The currency of the money texts ("ILS" unless set).
    void setCurrency(const QString &currency);
    // The source text of the total column's heading.
    void setTotalHead(const QString &source);
    // Places the line editor: in place of row `open`, after the last row when
    // `open` is at or past the end, nowhere (hidden) when it is below 0.
    void setEditor(QWidget *editor, qint64 open);
    // A click on a row or its edit button, and on its delete button.
    void setOnOpen(std::function<void(int)> open);
    void setOnRemove(std::function<void(int)> remove);

    int count() const { return int(rows.size()); }
    QWidget *heading() const { return head; }
    MRowButton *row(int index) const;
    LineIconBtn *editButton(int index) const;
    LineIconBtn *removeButton(int index) const;
    // What a row shows, column by column: description, quantity, unit price, total.
    QStringList rowTexts(int index) const;
    QString totalHeadText() const;

    // The plain text of a quantity: no grouping, no trailing zeros (2.50 → 2.5, 3.00 → 3).
    static QString plainNum(const Decimal &value);

private:
    class Row;
    void refresh(Row *row, const Line &line);
    void sayRow(Row *row);
    void placeEditor();

    QVBoxLayout *box;
    QWidget *head;
    MText *totalHead;
    QList<Row *> rows;
    QList<Line> shown;
    QString currency = QStringLiteral("ILS");
    QWidget *editor = nullptr;
    qint64 open = -1;
    std::function<void(int)> onOpen;
    std::function<void(int)> onRemove;
};
