/*
 * Builds the form for one extra charge and keeps it in step with a ChargeAddModel in both
 * directions. A chip, field or switch copies the model's form, changes its own value and sets the
 * form back; the model's signals run sync(), which writes the form, file, note, error and busy
 * state to the widgets. A photo or file goes to the model's read(), and what that changes in the
 * form comes back by the same path. The add button calls save(), whose callback hands the lease
 * and document id to onDone.
 */
#include "Desktop/Rentals/MChargeAddSheet.h"

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/ChecksStyle.h"
#include "Desktop/Rentals/MPlainButton.h"
#include "Desktop/Rentals/MChoiceChips.h"
#include "Desktop/Rentals/MPhotoFileSquares.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

// The attached bill: its icon, its name and the remove button on the soft fill.
class FileLine : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), checksStyle().fileRadius), W::c().soft.now());
    }
};

// Paints one icon over its whole square. The tint is kept as a Color and resolved with now() at
// each paint, so the colour is not fixed when the box is built.
class IconBox : public QWidget
{
public:
    IconBox(const IconDef &icon, int size, Color tint) : icon(icon), tint(std::move(tint)) { setFixedSize(size, size); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        Kit::paintIcon(p, icon, QRectF(rect()), tint.now(), false);
    }

private:
    // Held by reference, not copied: the icon must outlive the box.
    const IconDef &icon;
    Color tint;
};

} // namespace

// The model gets today's date as the system time zone sees it, not the UTC date. At 22:30 UTC on
// 30 September a machine at UTC+3 already reads 01:30 on 1 October, so 1 October is passed.
MChargeAddSheet::MChargeAddSheet(AppModel &app, const Rental &x, std::function<void()> onClose,
                                 std::function<void(const Rental &, const QString &)> done, QWidget *layer)
    : MSheet(I18n::t(QStringLiteral("חיוב נוסף ל{0}"), {x.clientName}), checksStyle().sheetWidth, onClose, layer),
      m(new ChargeAddModel(app, x, LocalDate::of(currentInstant(), QTimeZone::systemTimeZone()))),
      onDone(std::move(done))
{
    setObjectName(QStringLiteral("chargeAddSheet"));
    const ChecksStyle &st = checksStyle();
    ChargeAddModel *model = m.get();
    QVBoxLayout *column = nullptr;
    QWidget *content = ChecksKit::body(&column, st.gap);

    QList<MChoiceChips::Choice> kindList;
    // The key is what the form stores. The title is a function that translates when it is called,
    // and it holds its own copy of the text, so it does not depend on the loop variable.
    for (const BillKind &k : MT_BILL_KINDS)
        kindList.append({k.key.toString(), [title = k.title.toString()] { return I18n::t(title); }});
    kinds = new MChoiceChips(kindList, [model](const QString &key) {
        ChargeForm f = model->form();
        f.kind = key;
        model->setForm(f);
    });
    column->addWidget(kinds);

    titleBox = new MField(QStringLiteral("על מה החיוב"));
    column->addWidget(titleBox);

    AppModel *shell = &app;
    // Bytes that were picked go straight to the model; a refusal only shows a toast and leaves the
    // form and the attached file as they were.
    pickers = new MPhotoFileSquares(
        QStringLiteral("צילום החשבון"), [model](const QByteArray &bytes, const QString &name) { model->read(bytes, name); },
        [shell](const QString &refused) { shell->toast(refused); });
    column->addWidget(pickers);
    fileLine = new FileLine;
    fileLine->setObjectName(QStringLiteral("billFile"));
    auto *fileBox = new QHBoxLayout(fileLine);
    fileBox->setContentsMargins(st.filePadH, st.filePadV, st.filePadH, st.filePadV);
    fileBox->setSpacing(st.fileGap);
    fileBox->addWidget(new IconBox(Icons::BxDoc(), st.fileIcon, W::checks().fileIcon));
    fileName = Kit::text(QString(), st.fileName, W::c().ink, {.verbatim = true});
    fileBox->addWidget(fileName, 1);
    remover = new MPlainButton;
    remover->setObjectName(QStringLiteral("billRemove"));
    Kit::speak(remover, QStringLiteral("הסרה"));
    // The icon plus its padding on both sides, matching the margins of closeBox below, so the icon
    // fits exactly: a 12 px icon with a padding of 4 would make a 20 px square.
    remover->setFixedSize(st.fileClose + 2 * st.fileClosePad, st.fileClose + 2 * st.fileClosePad);
    auto *closeIcon = new IconBox(Icons::Close(), st.fileClose, W::c().muted);
    // Lets a press on the icon reach the button under it; otherwise the icon, which covers the
    // middle, would take the press.
    closeIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *closeBox = new QHBoxLayout(remover);
    closeBox->setContentsMargins(st.fileClosePad, st.fileClosePad, st.fileClosePad, st.fileClosePad);
    closeBox->addWidget(closeIcon);
    remover->setAction([model] { model->removeFile(); });
    fileBox->addWidget(remover);
    column->addWidget(fileLine);

    noteLine = Kit::text(QString(), st.note, W::c().muted, {.verbatim = true, .lines = 0});
    column->addWidget(noteLine);

    auto *pair = new QWidget;
    auto *pairRow = new QHBoxLayout(pair);
    pairRow->setContentsMargins(0, 0, 0, 0);
    pairRow->setSpacing(st.gap);
    amountBox = new MField(QStringLiteral("סכום"));
    amountBox->setAmount(true);
    amountBox->setLtr(true);
    periodBox = new MField(QStringLiteral("תקופה"), QStringLiteral("למשל: ספטמבר-אוקטובר 2026"));
    pairRow->addWidget(amountBox, 1);
    pairRow->addWidget(periodBox, 1);
    column->addWidget(pair);

    QList<MSelect::Option> shares;
    // The plain number is the value and the percent sign belongs to the label only: a share "50"
    // is shown as "50%" but written to the form as "50".
    for (const QString &s : MT_SHARES())
        shares.append({s, s + u"%"});
    shareBox = new MSelect(QStringLiteral("חלק השוכר"), shares);
    column->addWidget(shareBox);

    // The first title is worked out from model->month() on each call, so it is not tied to the
    // month at construction.
    hows = new MChoiceChips({{QStringLiteral("next"), [model] { return chargeNextTitle(model->month()); }},
                             {QStringLiteral("now"), [] { return I18n::t(QStringLiteral("מסמך נפרד עכשיו")); }}},
                            [model](const QString &key) {
                                ChargeForm f = model->form();
                                f.pickHow(key);
                                model->setForm(f);
                            });
    column->addWidget(hows);

    auto *monthly = new QWidget;
    auto *monthlyRow = new QHBoxLayout(monthly);
    monthlyRow->setContentsMargins(0, 0, 0, 0);
    auto *words = new QVBoxLayout;
    words->setSpacing(st.lineGap);
    words->addWidget(Kit::text(QStringLiteral("כל חודש"), st.switchTitle, W::c().ink));
    words->addWidget(Kit::text(QStringLiteral("לסכום קבוע כמו ועד בית: השורה נוספת כל חודש עד שמפסיקים."), st.switchSub,
                               W::c().muted, {.lines = 0}));
    monthlyRow->addLayout(words, 1);
    monthlyBox = new MSwitch(false);
    monthlyBox->setObjectName(QStringLiteral("monthly"));
    monthlyRow->addWidget(monthlyBox, 0, Qt::AlignVCenter);
    column->addWidget(monthly);

    errLine = ChecksKit::errorLine();
    column->addWidget(errLine);
    addContent(content);

    addBtn = new MBtn(QStringLiteral("הוספה"), MBtnKind::blue);
    addBtn->setObjectName(QStringLiteral("chargeAdd"));
    addBtn->setWide(true);
    cancelBtn = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, onClose);
    cancelBtn->setWide(true);
    setActions(ChecksKit::actions({addBtn, cancelBtn}));

    // The fields write the form; the form's changes (a bill read) come back.
    const auto edit = [model](auto change) {
        // Starts from the model's current form each time, so a change to one field keeps the
        // others: a title typed after a bill was read leaves the amount from the bill in place.
        // The change runs before edit() returns, which is why the callers may capture the new
        // value by reference.
        ChargeForm f = model->form();
        change(f);
        model->setForm(f);
    };
    connect(titleBox, &MField::textChanged, this, [edit](const QString &t) { edit([&](ChargeForm &f) { f.title = t; }); });
    connect(amountBox, &MField::textChanged, this,
            [edit](const QString &t) { edit([&](ChargeForm &f) { f.amount = t; }); });
    connect(periodBox, &MField::textChanged, this,
            [edit](const QString &t) { edit([&](ChargeForm &f) { f.period = t; }); });
    connect(shareBox, &MSelect::valueChanged, this,
            [edit](const QString &v) { edit([&](ChargeForm &f) { f.share = v; }); });
    connect(monthlyBox, &MSwitch::onChanged, this, [edit](bool on) { edit([&](ChargeForm &f) { f.setMonthly(on); }); });
    // These five signals all lead to the same full sync(), so a new piece of model state needs its
    // own connection here as well as a line there. The last two come from the CheckWriteModel
    // base.
    connect(model, &ChargeAddModel::formChanged, this, &MChargeAddSheet::sync);
    connect(model, &ChargeAddModel::fileChanged, this, &MChargeAddSheet::sync);
    connect(model, &ChargeAddModel::noteChanged, this, &MChargeAddSheet::sync);
    connect(model, &CheckWriteModel::busyChanged, this, &MChargeAddSheet::sync);
    connect(model, &CheckWriteModel::errorChanged, this, &MChargeAddSheet::sync);
    addBtn->setAction([this, model] {
        // The answer may arrive after the sheet was closed and destroyed. The QPointer is then
        // null and the callback does nothing, so onDone is not called for a sheet that is gone.
        QPointer<MChargeAddSheet> self(this);
        model->save([self](const Rental &lease, const QString &docId) {
            if (self && self->onDone)
                self->onDone(lease, docId);
        });
    });
    sync();
    show();
    raise();
}

// Brings the widgets to the model's state. It is safe to repeat after any signal, as it reads
// everything afresh and keeps nothing of its own.
void MChargeAddSheet::sync()
{
    const ChargeAddModel &model = *m;
    const ChargeForm &f = model.form();
    kinds->setCurrent(f.kind);
    titleBox->setVisible(f.kind == u"other");
    // Text is written only where it differs. Typing "250" in the amount stores "250" in the form,
    // which leads back here; the texts match and the field under the user's hands is left alone.
    // When a read bill puts "310" in the form, they differ and the field is updated.
    if (titleBox->text() != f.title)
        titleBox->setText(f.title);
    if (amountBox->text() != f.amount)
        amountBox->setText(f.amount);
    if (periodBox->text() != f.period)
        periodBox->setText(f.period);
    shareBox->setValue(f.share);
    hows->setCurrent(f.how);
    if (monthlyBox->isOn() != f.monthly)
        monthlyBox->setOn(f.monthly);
    // The squares and the file line exclude each other: with a file attached only its line shows,
    // and removing it brings the squares back.
    pickers->setVisible(!model.file());
    fileLine->setVisible(model.file().has_value());
    fileName->setText(model.file() ? model.file()->second : QString());
    noteLine->setText(model.note().value_or(QString()));
    noteLine->setVisible(model.note().has_value());
    ChecksKit::showError(errLine, model.error());
    addBtn->setBusy(model.busy());
}
