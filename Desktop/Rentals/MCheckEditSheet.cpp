/*
 * Fills a set of fields from one cheque and sends back whatever they hold when save is pressed.
 * The fields are the only store of the edits: fields() gathers them into a CheckSeries at that
 * moment, and the CheckEditModel made for the cheque's id does the write. The model's busy and
 * error signals drive the save button and the error line, and a successful save reaches onDone.
 */
#include "Desktop/Rentals/MCheckEditSheet.h"

#include "Core/data/I18n.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/ChecksStyle.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

MCheckEditSheet::MCheckEditSheet(AppModel &app, const RentalCheck &k, std::function<void()> onClose,
                                 std::function<void(const Rental &)> done, QWidget *layer)
    : MSheet(checkTitle(k), checksStyle().sheetWidth, onClose, layer), m(new CheckEditModel(app, k.id)),
      onDone(std::move(done))
{
    setObjectName(QStringLiteral("checkEditSheet"));
    const ChecksStyle &st = checksStyle();
    QVBoxLayout *column = nullptr;
    QWidget *content = ChecksKit::body(&column, st.gap);
    QList<MSelect::Option> banks;
    // The first part of each pair is the value that setValue() below and fields() work with; the
    // second is the label shown.
    for (const auto &o : MT_BANK_OPTS())
        banks.append({o.first, o.second});
    bank = new MSelect(QStringLiteral("בנק"), banks);
    bank->setValue(k.bank);
    branch = ChecksKit::ltrField(QStringLiteral("סניף"), k.branch);
    column->addWidget(ChecksKit::pairOf(bank, branch));
    account = ChecksKit::ltrField(QStringLiteral("חשבון"), k.account);
    column->addWidget(account);
    number = ChecksKit::ltrField(QStringLiteral("מספר הצ׳ק"), k.number);
    date = new MDateField(QStringLiteral("תאריך"), W::c().card);
    date->setDate(LocalDate::parseOrNull(k.date));
    MDateField *dateBox = date;
    // A picked date is handed to this callback, which puts it in the field, where fields() later
    // reads it.
    date->setSet([dateBox](LocalDate d) { dateBox->setDate(d); });
    column->addWidget(ChecksKit::pairOf(number, date));
    amount = ChecksKit::ltrField(QStringLiteral("סכום"), plainAmount(k.amount, true));
    amount->setAmount(true);
    column->addWidget(amount);
    errLine = ChecksKit::errorLine();
    column->addWidget(errLine);
    addContent(content);

    saveBtn = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue);
    saveBtn->setObjectName(QStringLiteral("checkEditSave"));
    saveBtn->setWide(true);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, onClose);
    cancel->setWide(true);
    setActions(ChecksKit::actions({saveBtn, cancel}));

    CheckEditModel *model = m.get();
    saveBtn->setAction([this, model] {
        // The sheet can be destroyed while the write is running; the QPointer then turns null and
        // the late answer is dropped.
        QPointer<MCheckEditSheet> self(this);
        model->save(fields(), [self](const Rental &lease) {
            if (self && self->onDone)
                self->onDone(lease);
        });
    });
    connect(model, &CheckWriteModel::busyChanged, this, [this, model] { saveBtn->setBusy(model->busy()); });
    connect(model, &CheckWriteModel::errorChanged, this, [this, model] { ChecksKit::showError(errLine, model->error()); });
    show();
    raise();
}

// Nothing is checked or converted here: branch, account, number and amount pass on as text, so an
// unusable amount is not stopped at this point.
CheckSeries MCheckEditSheet::fields() const
{
    CheckSeries s;
    s.bank = bank->value();
    s.branch = branch->text();
    s.account = account->text();
    s.number = number->text();
    s.date = date->date();
    s.amount = amount->text();
    return s;
}
