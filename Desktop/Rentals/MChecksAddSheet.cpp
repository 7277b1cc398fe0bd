/*
 * Builds the form for a cheque series and keeps it in step with a ChecksAddModel. Field handlers
 * write through edit(), which hands the model a changed copy of its series, and the model's change
 * signals run sync(), which writes the series, note, error and busy state back into the widgets.
 * The model's series is thus the one source of what the form shows, whether a value was typed or
 * set by the model. Saving goes through the model too, and its answer reaches the owner through
 * onDone.
 */
#include "Desktop/Rentals/MChecksAddSheet.h"

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/ChecksStyle.h"
#include "Desktop/Rentals/MPhotoFileSquares.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimeZone>
#include <QVBoxLayout>

// onClose is copied into the base and not moved, because the cancel button takes it again further
// down. The model is given today's date in the computer's own time zone.
MChecksAddSheet::MChecksAddSheet(AppModel &app, const Rental &x, std::function<void()> onClose,
                                 std::function<void(const Rental &, const QString &)> done, QWidget *layer)
    : MSheet(QStringLiteral("הוספת צ׳קים"), checksStyle().sheetWidth, onClose, layer),
      m(new ChecksAddModel(app, x, LocalDate::of(currentInstant(), QTimeZone::systemTimeZone()))),
      onDone(std::move(done))
{
    setObjectName(QStringLiteral("checksAddSheet"));
    const ChecksStyle &st = checksStyle();
    ChecksAddModel *model = m.get();
    QVBoxLayout *column = nullptr;
    QWidget *content = ChecksKit::body(&column, st.gap);
    // The callbacks below run long after this constructor has returned, so they hold copied
    // pointers and not references to its locals.
    AppModel *shell = &app;
    pickers = new MPhotoFileSquares(
        QStringLiteral("צילום הצ׳קים"), [model](const QByteArray &bytes, const QString &name) { model->read(bytes, name); },
        [shell](const QString &refused) { shell->toast(refused); });
    column->addWidget(pickers);
    noteLine = Kit::text(QString(), st.note, W::c().muted, {.verbatim = true, .lines = 0});
    // Hidden until sync() finds a note, so that an empty line takes no room in the column.
    noteLine->hide();
    column->addWidget(noteLine);
    QList<MSelect::Option> banks;
    for (const auto &o : MT_BANK_OPTS())
        banks.append({o.first, o.second});
    bank = new MSelect(QStringLiteral("בנק"), banks);
    branch = ChecksKit::ltrField(QStringLiteral("סניף"));
    column->addWidget(ChecksKit::pairOf(bank, branch));
    account = ChecksKit::ltrField(QStringLiteral("חשבון"));
    column->addWidget(account);
    number = ChecksKit::ltrField(QStringLiteral("מספר הצ׳ק הראשון"));
    date = new MDateField(QStringLiteral("תאריך הצ׳ק הראשון"), W::c().card);
    column->addWidget(ChecksKit::pairOf(number, date));
    count = ChecksKit::ltrField(QStringLiteral("כמה צ׳קים"));
    amount = ChecksKit::ltrField(QStringLiteral("סכום כל צ׳ק"));
    amount->setAmount(true);
    column->addWidget(ChecksKit::pairOf(count, amount));
    errLine = ChecksKit::errorLine();
    column->addWidget(errLine);
    addContent(content);

    // The title is left empty here because sync() derives it from the cheque count.
    addBtn = new MBtn(QString(), MBtnKind::blue);
    addBtn->setObjectName(QStringLiteral("checksAdd"));
    addBtn->setWide(true);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, onClose);
    cancel->setWide(true);
    setActions(ChecksKit::actions({addBtn, cancel}));

    connect(bank, &MSelect::valueChanged, this, [this](const QString &v) { edit([&](CheckSeries &s) { s.bank = v; }); });
    connect(branch, &MField::textChanged, this, [this](const QString &v) { edit([&](CheckSeries &s) { s.branch = v; }); });
    connect(account, &MField::textChanged, this,
            [this](const QString &v) { edit([&](CheckSeries &s) { s.account = v; }); });
    connect(number, &MField::textChanged, this, [this](const QString &v) { edit([&](CheckSeries &s) { s.number = v; }); });
    connect(count, &MField::textChanged, this, [this](const QString &v) { edit([&](CheckSeries &s) { s.count = v; }); });
    connect(amount, &MField::textChanged, this, [this](const QString &v) { edit([&](CheckSeries &s) { s.amount = v; }); });
    date->setSet([this](LocalDate d) { edit([&](CheckSeries &s) { s.date = d; }); });
    // One slot serves all four signals: sync() reads the model's whole state, so it doesn't matter
    // which signal comes first or how many come together.
    connect(model, &ChecksAddModel::seriesChanged, this, &MChecksAddSheet::sync);
    connect(model, &ChecksAddModel::noteChanged, this, &MChecksAddSheet::sync);
    connect(model, &CheckWriteModel::busyChanged, this, &MChecksAddSheet::sync);
    connect(model, &CheckWriteModel::errorChanged, this, &MChecksAddSheet::sync);
    addBtn->setAction([this, model] {
        // The answer can arrive after the sheet was closed and deleted. The guarded pointer is
        // null by then, and onDone is not called.
        QPointer<MChecksAddSheet> self(this);
        model->save([self](const Rental &lease, const QString &docId) {
            if (self && self->onDone)
                self->onDone(lease, docId);
        });
    });
    sync();
    show();
    raise();
}

// Changes one field on a copy and sets the whole series, so the other fields keep their values:
// typing 12 as the count passes on the same bank, date and amount with count "12".
void MChecksAddSheet::edit(const std::function<void(CheckSeries &)> &change)
{
    CheckSeries s = m->series();
    change(s);
    m->setSeries(s);
}

void MChecksAddSheet::sync()
{
    const ChecksAddModel &model = *m;
    const CheckSeries &s = model.series();
    bank->setValue(s.bank);
    for (const auto &[field, value] : {std::pair{branch, &s.branch}, {account, &s.account}, {number, &s.number},
                                       {count, &s.count}, {amount, &s.amount}}) {
        // A field the user is typing in already matches the series its own handler just set, so it
        // is left alone. Only a field that differs, such as one the model filled, is rewritten.
        if (field->text() != *value)
            field->setText(*value);
    }
    date->setDate(s.date);
    addBtn->setTitle(checksAddTitle(s.count));
    noteLine->setText(model.note().value_or(QString()));
    noteLine->setVisible(model.note().has_value());
    ChecksKit::showError(errLine, model.error());
    addBtn->setBusy(model.busy());
}
