/*
 * Builds the sheets that renew a lease, change its rent, mark a month and end the lease. The
 * renewal and rent sheets keep their dates as members: an edit changes the member and calls
 * sync(), which writes the state back to the widgets. Saving passes the values to a
 * LeaseSheetModel, whose changed signal runs sync() again for the error and the busy button, and
 * whose done signal hands the resulting lease to onDone. The mark sheet sends its choice straight
 * from a button, and the end sheet works on the LeasePaneModel it is given.
 */
#include "Desktop/Rentals/MLeaseSheets.h"

#include "Core/data/I18n.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Core/ui/rentals/RentLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Rentals/LeaseStyle.h"

#include <QHBoxLayout>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

LocalDate today()
{
    // The day depends on the computer's time zone: 22:30 UTC on the 31st is already the 1st at
    // UTC+2, and the dates offered at the start follow that local day.
    return LocalDate::of(currentInstant(), QTimeZone::systemTimeZone());
}

// The action row of a sheet: its main button and "ביטול", both wide.
QWidget *actionPair(MBtn *main, std::function<void()> cancel)
{
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(leaseStyle().sheetButtonGap);
    // The mark sheet passes no main button, as its choices sit in the content, and so gets only
    // the cancel button.
    if (main) {
        main->setWide(true);
        col->addWidget(main);
    }
    auto *back = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, std::move(cancel));
    back->setObjectName(QStringLiteral("cancel"));
    back->setWide(true);
    col->addWidget(back);
    return w;
}

// Gives the caller two things: the returned widget, to be put in the sheet, and through col its
// layout, to be filled afterwards.
QWidget *column(QVBoxLayout *&col, int spacing, int top)
{
    auto *w = new QWidget;
    col = new QVBoxLayout(w);
    col->setContentsMargins(0, top, 0, 0);
    col->setSpacing(spacing);
    return w;
}

MText *errorText()
{
    auto *t = Kit::errorText(QString(), leaseStyle().sheetError, {.verbatim = true, .lines = 0});
    t->setObjectName(QStringLiteral("sheetError"));
    t->hide();
    return t;
}

// The error is a translation key, turned into words here because the line itself is made verbatim.
// No error both clears and hides the line, so an old message cannot stay after a new attempt.
void showError(MText *line, const std::optional<QString> &error)
{
    line->setText(error ? I18n::t(*error) : QString());
    line->setVisible(bool(error));
}

MField *makeRentField(const QString &text)
{
    auto *f = new MField(QStringLiteral("שכר דירה חדש"));
    f->setObjectName(QStringLiteral("rent"));
    f->setLtr(true);
    f->setAmount(true);
    // The text is set before the sheets connect textChanged, so the opening value does not run
    // sync() while a sheet is still being built.
    f->setText(text);
    return f;
}

MDateField *dateField(const QString &label, const QString &name)
{
    auto *f = new MDateField(label, W::c().card);
    f->setObjectName(name);
    return f;
}

} // namespace

// ---- MRentHint ----

MRentHint::MRentHint(const Rental &x, QWidget *parent)
    : QWidget(parent), x(x), line(Kit::text(QString(), leaseStyle().hint, W::c().muted, {.verbatim = true, .parent = this}))
{
    setObjectName(QStringLiteral("rentHint"));
    auto *b = new QVBoxLayout(this);
    b->setContentsMargins(0, 0, 0, 0);
    b->addWidget(line);
    hide();
}

// An empty hint hides the whole widget, so it leaves no blank row under the fields. This method
// hides QWidget::update() by name: a plain repaint of a hint has to be asked for as
// QWidget::update().
void MRentHint::update(const QString &rent, const std::optional<LocalDate> &from)
{
    const QString text = rentHint(x, rent, from);
    line->setText(text);
    setVisible(!text.isEmpty());
}

QString MRentHint::text() const
{
    return line->text();
}

// ---- MRenewSheet ----

MRenewSheet::MRenewSheet(AppModel &app, const Rental &r, std::function<void()> onClose,
                         std::function<void(const Rental &)> onDone, QWidget *layer)
    : MSheet(QStringLiteral("חידוש החוזה"), leaseStyle().sheetWidth, onClose, layer), r(r),
      m(new LeaseSheetModel(app))
{
    const LeaseStyle &st = leaseStyle();
    const RenewStart start = renewStart(r, today());
    from = start.from;
    to = start.to;
    // The new rent begins with the new period until the user picks another day for it; touched
    // records that choice.
    rentFrom = start.from;
    QVBoxLayout *col = nullptr;
    addContent(column(col, st.sheetGap, st.sheetTop));
    auto *dates = new QHBoxLayout;
    dates->setContentsMargins(0, st.datesTop, 0, 0);
    dates->setSpacing(st.sheetGap);
    fromBox = dateField(QStringLiteral("מ-"), QStringLiteral("from"));
    toBox = dateField(QStringLiteral("עד"), QStringLiteral("to"));
    dates->addWidget(fromBox);
    dates->addWidget(toBox);
    col->addLayout(dates);
    auto *rents = new QHBoxLayout;
    rents->setSpacing(st.sheetGap);
    rentBox = makeRentField(start.rent);
    rentFromBox = dateField(QStringLiteral("מתאריך"), QStringLiteral("rentFrom"));
    // The lease's start and the new rent's are both "from" in some languages: a
    // reader hears which date each is.
    Kit::describe(fromBox, QStringLiteral("החוזה"));
    Kit::describe(toBox, QStringLiteral("החוזה"));
    Kit::describe(rentFromBox, QStringLiteral("שכר דירה"));
    rents->addWidget(rentBox, 1, Qt::AlignBottom);
    rents->addWidget(rentFromBox, 1, Qt::AlignBottom);
    col->addLayout(rents);
    hint = new MRentHint(r);
    col->addWidget(hint);
    // The :: is needed to reach the helper above. Inside the class the plain name finds the member
    // errorText(), which returns errorLine, and that is not set yet.
    errorLine = ::errorText();
    col->addWidget(errorLine);
    saveBtn = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { save(); });
    saveBtn->setObjectName(QStringLiteral("save"));
    setActions(actionPair(saveBtn, onClose), saveBtn);

    // Moving the start always works out the end again, replacing an end picked earlier. The rent's
    // day follows only while untouched: moving the start to 1 April moves it too, but once 1 May
    // has been picked for the rent, a later start of 1 June leaves it at 1 May.
    fromBox->setSet([this](LocalDate d) {
        from = d;
        to = renewTo(d);
        if (!touched)
            rentFrom = d;
        sync();
    });
    toBox->setSet([this](LocalDate d) {
        to = d;
        sync();
    });
    rentFromBox->setSet([this](LocalDate d) {
        rentFrom = d;
        touched = true;
        sync();
    });
    connect(rentBox, &MField::textChanged, this, [this] { sync(); });
    connect(m.get(), &LeaseSheetModel::changed, this, &MRenewSheet::sync);
    connect(m.get(), &LeaseSheetModel::done, this, [onDone](const Rental &x) { onDone(x); });
    sync();
}

// Writes the dates, the hint, the error and the busy state, but only reads the rent field, so a
// refresh after each keystroke does not disturb the typing. It needs all the widgets, which is why
// the constructor calls it last.
void MRenewSheet::sync()
{
    fromBox->setDate(from);
    toBox->setDate(to);
    rentFromBox->setDate(rentFrom);
    hint->update(rentBox->text(), rentFrom);
    showError(errorLine, m->error());
    saveBtn->setBusy(m->busy());
}

void MRenewSheet::save()
{
    // from and rentFrom must hold a date here, as both are dereferenced, while the end is passed
    // on as an optional. The rent goes as typed, and the outcome comes back through the model's
    // changed and done signals.
    m->renew(r, *from, to, rentBox->text(), *rentFrom);
}

// ---- MRentStepSheet ----

MRentStepSheet::MRentStepSheet(AppModel &app, const Rental &r, std::function<void()> onClose,
                               std::function<void(const Rental &)> onDone, QWidget *layer)
    : MSheet(QStringLiteral("שינוי שכר דירה"), leaseStyle().sheetWidth, onClose, layer), r(r),
      m(new LeaseSheetModel(app)), from(stepStart(today()))
{
    const LeaseStyle &st = leaseStyle();
    QVBoxLayout *col = nullptr;
    addContent(column(col, st.sheetGap, st.sheetTop));
    auto *rents = new QHBoxLayout;
    rents->setSpacing(st.sheetGap);
    // The rent offered is the one for the opening date, which the initializer list has already
    // set. Picking another date later refreshes the hint but does not refill this field, so a
    // typed rent is kept.
    rentBox = makeRentField(rentFieldAt(r, *from));
    fromBox = dateField(QStringLiteral("מתאריך"), QStringLiteral("from"));
    rents->addWidget(rentBox, 1, Qt::AlignBottom);
    rents->addWidget(fromBox, 1, Qt::AlignBottom);
    col->addLayout(rents);
    hint = new MRentHint(r);
    col->addWidget(hint);
    errorLine = ::errorText();
    col->addWidget(errorLine);
    saveBtn = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { save(); });
    saveBtn->setObjectName(QStringLiteral("save"));
    setActions(actionPair(saveBtn, onClose), saveBtn);
    fromBox->setSet([this](LocalDate d) {
        from = d;
        sync();
    });
    connect(rentBox, &MField::textChanged, this, [this] { sync(); });
    connect(m.get(), &LeaseSheetModel::changed, this, &MRentStepSheet::sync);
    connect(m.get(), &LeaseSheetModel::done, this, [onDone](const Rental &x) { onDone(x); });
    sync();
}

void MRentStepSheet::sync()
{
    fromBox->setDate(from);
    hint->update(rentBox->text(), from);
    showError(errorLine, m->error());
    saveBtn->setBusy(m->busy());
}

void MRentStepSheet::save()
{
    m->step(r, rentBox->text(), from);
}

// ---- MMarkSheet ----

MMarkSheet::MMarkSheet(AppModel &app, const Rental &x, const QString &p, std::function<void()> onClose,
                       std::function<void(const Rental &)> onDone, QWidget *layer)
    : MSheet(markView(x, p).title, leaseStyle().sheetWidth, onClose, layer), m(new LeaseSheetModel(app))
{
    const LeaseStyle &st = leaseStyle();
    // The view is asked for again because the first call, made for the title, runs in the base
    // class initializer, before there is a body to keep the result in.
    const MarkView v = markView(x, p);
    QVBoxLayout *col = nullptr;
    addContent(column(col, st.sheetButtonGap, 0));
    const QString lang = I18n::lang();
    // An invisible direction mark, right-to-left for Hebrew and Arabic and left-to-right
    // otherwise. Placed first, it sets the direction of a line that mixes an amount, words and a
    // date.
    const QChar mark = lang == u"he" || lang == u"ar" ? QChar(0x200F) : QChar(0x200E);
    info = Kit::text(mark + rtMoney(v.amount) + u" · " + I18n::t(QStringLiteral("יום התשלום")) + u' ' + v.payDate,
                     st.sheetText, W::c().sub, {.verbatim = true});
    info->setObjectName(QStringLiteral("markInfo"));
    info->setContentsMargins(0, st.sheetTop, 0, 0);
    col->addWidget(info);
    // The helper itself may capture by reference, as it is used only inside this constructor.
    const auto choice = [&](const QString &title, const QString &state, MBtnKind kind) {
        const QString cur = v.cur;
        // The click comes after the constructor has returned, so the button keeps its own copies
        // of the lease, the period, the state and the current state.
        auto *b = new MBtn(title, kind, [this, x, p, state, cur] { m->mark(x, p, state, cur); });
        b->setWide(true);
        b->setObjectName(u"mark:" + state);
        // The month's state now is drawn as the blue choice: a reader hears it in words.
        if (!state.isEmpty() && state == cur)
            Kit::describe(b, QStringLiteral("המצב הנוכחי"));
        col->addWidget(b);
        return b;
    };
    paid = choice(QStringLiteral("שולם"), QStringLiteral("paid"), v.cur == u"paid" ? MBtnKind::blue : MBtnKind::grey);
    open = choice(QStringLiteral("לא שולם"), QStringLiteral("open"), v.cur == u"open" ? MBtnKind::blue : MBtnKind::grey);
    // The button for taking a mark back exists only when the month has one; otherwise unmark keeps
    // its null default.
    if (!v.mark.isEmpty())
        unmark = choice(QStringLiteral("ביטול הסימון"), QString(), MBtnKind::grey);
    setActions(actionPair(nullptr, onClose));
    connect(m.get(), &LeaseSheetModel::done, this, [onDone](const Rental &lease) { onDone(lease); });
    // The model can also ask for the sheet to close without giving a lease, so this path calls
    // onClose and not onDone.
    connect(m.get(), &LeaseSheetModel::closeAsked, this, [onClose] { onClose(); });
}

MBtn *MMarkSheet::button(const QString &state) const
{
    // A state other than "paid" or "open" gives the remove button, which is null for a month
    // without a mark, so callers have to check the result.
    return state == u"paid" ? paid : state == u"open" ? open : unmark;
}

// ---- MEndLeaseSheet ----

MEndLeaseSheet::MEndLeaseSheet(LeasePaneModel &pane, std::function<void()> onClose, QWidget *layer)
    : MSheet(QStringLiteral("סיום השכירות"), leaseStyle().sheetWidth, onClose, layer), pane(pane)
{
    const LeaseStyle &st = leaseStyle();
    auto *text = Kit::text(QStringLiteral("מהיום אין חודשים חדשים והטיוטה החודשית נעצרת. המסמכים נשארים בכרטיס הלקוח."),
                           st.sheetText, W::c().sub, {.lines = 0});
    text->setContentsMargins(0, st.sheetTop, 0, 0);
    addContent(text);
    // this-> names the member, since the lambda captures only this and not the parameter pane. The
    // member is a reference, so the pane's model must outlive the sheet.
    endBtn = new MBtn(QStringLiteral("סיום השכירות"), MBtnKind::danger, [this] { this->pane.end(false); });
    endBtn->setObjectName(QStringLiteral("confirmEnd"));
    auto *actions = new QWidget;
    auto *col = new QVBoxLayout(actions);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.sheetButtonGap);
    endBtn->setWide(true);
    col->addWidget(endBtn);
    auto *back = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, onClose);
    back->setObjectName(QStringLiteral("cancel"));
    back->setWide(true);
    col->addWidget(back);
    setActions(actions);
    sync();
}

void MEndLeaseSheet::sync()
{
    // The sheet does not connect to the pane, so the button shows the state as of the last call;
    // it has to be called again when pane.ends() changes.
    endBtn->setBusy(pane.ends());
}
