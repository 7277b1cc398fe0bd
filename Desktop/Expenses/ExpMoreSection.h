#pragma once

#include "Desktop/Expenses/ExpItemsSection.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

class MDateField;
class MField;
class MHandButton;
class MSelect;
class MText;

// The read invoice's further details: payment terms and due date, the payment
// method (for receipts, or once one is set), the supplier's address, phone and
// e-mail, and a line that tells the document's kind and how many of its pages were
// read. A header opens and closes it (the form's invMoreOpen); every edit is one
// write of the form, cut to the field's length; nothing else in the form changes.
class ExpMoreSection : public QWidget
{
    Q_OBJECT

public:
    ExpMoreSection(ExpFormBinding f, QWidget *parent = nullptr);

    void setEditable(bool editable);
    void refresh();

    MHandButton *header() const { return head; }
    MText *summaryText() const { return summary; }
    MField *field(const QString &key) const; // "paymentTerms", "supplierAddress", "supplierPhone", "supplierEmail"
    MSelect *paidMenu() const { return paid; }
    MDateField *dueField() const { return due; }
    MText *docLine() const { return doc; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild(const ExpenseFormState &form);

    ExpFormBinding f;
    bool editable = true;
    bool builtOpen = false;
    bool built = false;
    MHandButton *head;
    MText *summary;
    QWidget *chevron;
    QWidget *card;
    QWidget *content = nullptr;
    QVBoxLayout *cardBox;
    QHash<QString, MField *> fields;
    MSelect *paid = nullptr;
    MDateField *due = nullptr;
    MText *doc = nullptr;
};
