#pragma once

#include "Core/data/records/Catalog.h"

#include <QString>
#include <QWidget>

#include <functional>

class MFloatField;

// The bank details printed on documents: bank code, branch and account (number
// characters only, at most 3, 4 and 13) on one row, the IBAN (at most 42
// characters) under them. It holds no details of its own: it shows the parts it
// is given and reports every accepted change as complete new parts. A digit field
// reports each change at once; the IBAN is reported when it is committed (Tab,
// Return or leaving the field), trimmed, and only when it changed, so no typed
// IBAN is lost.
class MBankFields : public QWidget
{
    Q_OBJECT

public:
    MBankFields(BankParts parts, std::function<void(BankParts)> onChange, QWidget *parent = nullptr);

    // New parts from the host; the IBAN field takes the host's IBAN when it changed.
    void setParts(const BankParts &parts);
    const BankParts &parts() const { return current; }

    MFloatField *codeField() const { return code; }
    MFloatField *branchField() const { return branch; }
    MFloatField *accountField() const { return account; }
    MFloatField *ibanField() const { return ibanBox; }
    QString typedIban() const { return iban; }
    void commitIban();

private:
    void digitsEdited(MFloatField *field, QString BankParts::*part, int max, const QString &text);

    BankParts current;
    std::function<void(BankParts)> onChange;
    QString iban;
    MFloatField *code;
    MFloatField *branch;
    MFloatField *account;
    MFloatField *ibanBox;
};
