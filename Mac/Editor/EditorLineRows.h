#pragma once

#include <QList>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

struct Line;
class MText;

// The saved lines of the editor, one text row each (description, quantity ×
// price = net). A new list updates the rows in place: a row whose line is
// unchanged is left alone, a changed one only takes its new text, and rows are
// made or dropped only at the end, so a save's answer on a long draft costs
// little more than the lines that changed.
class EditorLineRows : public QWidget
{
    Q_OBJECT

public:
    explicit EditorLineRows(QWidget *parent = nullptr);

    void setLines(const QList<Line> &lines);
    int count() const { return int(rows.size()); }
    MText *row(int index) const { return rows.value(index); }

    // The text a row shows for a line.
    static QString rowText(const Line &line);

private:
    QVBoxLayout *box;
    QList<MText *> rows;
};
