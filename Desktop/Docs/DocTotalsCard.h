#pragma once

#include "Core/ui/docs/DocRules.h"

#include <QList>
#include <QWidget>

// The totals card of the document page: one row per DocRules::TotalRow in order,
// a separator line above the rows marked sep, on a rounded card. A row without a
// value is its label alone, muted; a row with one is its label and the amount
// (in shekels for an ils row), large for big, red for due.
class DocTotalsCard : public QWidget
{
    Q_OBJECT

public:
    explicit DocTotalsCard(const QList<DocRules::TotalRow> &rows, QWidget *parent = nullptr);

    const QList<DocRules::TotalRow> &rows() const { return shown; }
    // One row drawn as the card draws it.
    static QWidget *line(const DocRules::TotalRow &row, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<DocRules::TotalRow> shown;
};
