/*
 * Keeps four text fields and one BankParts value in step. An edit in a digit field goes through
 * digitsEdited at once, while a typed IBAN waits in iban until commitIban; both store the new
 * parts in current and then call the host's function. In the other direction setParts stores the
 * host's parts and writes them into the fields.
 */
#include "Desktop/DocSettings/MBankFields.h"

#include "Core/ui/docsettings/DocSettingsLogic.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct BankStyle
{
    int rowGap = 16;
    int fieldGap = 8;
    int narrow = 92;
    Color bg = W::c().card;
};
const BankStyle BANK;

} // namespace

// The members start in the order they are declared: iban copies from current, since parts has been
// moved from by then.
MBankFields::MBankFields(BankParts parts, std::function<void(BankParts)> change, QWidget *parent)
    : QWidget(parent), current(std::move(parts)), onChange(std::move(change)), iban(current.iban),
      code(new MFloatField(QStringLiteral("מספר בנק"), BANK.bg)),
      branch(new MFloatField(QStringLiteral("מספר סניף"), BANK.bg)),
      account(new MFloatField(QStringLiteral("מספר חשבון"), BANK.bg)), ibanBox(new MFloatField(QStringLiteral("IBAN"), BANK.bg))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(BANK.rowGap);
    auto *row = new QHBoxLayout;
    row->setSpacing(BANK.fieldGap);
    code->setFixedWidth(BANK.narrow);
    branch->setFixedWidth(BANK.narrow);
    row->addWidget(code);
    row->addWidget(branch);
    row->addWidget(account, 1);
    column->addLayout(row);
    column->addWidget(ibanBox);
    for (MFloatField *f : {code, branch, account, ibanBox})
        f->setLtr(true);
    code->setObjectName(QStringLiteral("bankCode"));
    branch->setObjectName(QStringLiteral("bankBranch"));
    account->setObjectName(QStringLiteral("bankAccount"));
    ibanBox->setObjectName(QStringLiteral("bankIban"));

    // Filled before the signals below are connected, so showing the starting parts reports no
    // change.
    code->setText(current.code);
    branch->setText(current.branch);
    account->setText(current.account);
    ibanBox->setText(iban);
    connect(code, &MFloatField::textChanged, this, [this](const QString &t) {
        digitsEdited(code, &BankParts::code, DocSettings::BANK_CODE_MAX, t);
    });
    connect(branch, &MFloatField::textChanged, this, [this](const QString &t) {
        digitsEdited(branch, &BankParts::branch, DocSettings::BANK_BRANCH_MAX, t);
    });
    connect(account, &MFloatField::textChanged, this, [this](const QString &t) {
        digitsEdited(account, &BankParts::account, DocSettings::BANK_ACCOUNT_MAX, t);
    });
    connect(ibanBox, &MFloatField::textChanged, this, [this](const QString &t) {
        // Only iban follows the typing; current keeps the last committed IBAN.
        iban = t.left(DocSettings::IBAN_MAX);
        if (iban != t)
            ibanBox->setText(iban);
    });
    // Tab commits, and so do Return and leaving the field: no typed IBAN is lost.
    ibanBox->setOnTab([this] { commitIban(); });
    ibanBox->setOnBlur([this] { commitIban(); });
}

void MBankFields::digitsEdited(MFloatField *field, QString BankParts::*part, int max, const QString &text)
{
    const QString kept = DocSettings::bankDigits(text, max);
    BankParts next = current;
    next.*part = kept;
    if (kept != text)
        field->setText(kept);
    // Compared after the write-back: if setText raised textChanged, the nested call has already
    // stored and reported the cleaned text, and this one stops here. A typed character that
    // bankDigits drops also ends here, as the parts are the same.
    if (next.code == current.code && next.branch == current.branch && next.account == current.account
        && next.iban == current.iban)
        return;
    // Stored before the callback, so a host that answers with setParts at once is compared with
    // the new parts.
    current = next;
    if (onChange)
        onChange(next);
}

void MBankFields::commitIban()
{
    const std::optional<BankParts> next = DocSettings::committedIban(current, iban);
    if (!next)
        return;
    current = *next;
    if (onChange)
        onChange(*next);
}

void MBankFields::setParts(const BankParts &parts)
{
    // Must be read before current is overwritten. The IBAN box is rewritten only when the host's
    // IBAN differs, so a half-typed IBAN survives when the host merely sends back a new branch.
    const bool ibanMoved = parts.iban != current.iban;
    current = parts;
    code->setText(parts.code);
    branch->setText(parts.branch);
    account->setText(parts.account);
    if (ibanMoved) {
        iban = parts.iban;
        ibanBox->setText(iban);
    }
}
