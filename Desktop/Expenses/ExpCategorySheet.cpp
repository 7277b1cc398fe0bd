/*
 * Builds a modal form for one expense category, checks what was typed and hands the write to the
 * expenses store. The constructor does the whole setup in one pass: widgets, measured heights,
 * starting values, tax sections, then showing the frame. Saving and deleting both set the busy
 * flag and finish in the callback made by ended(), which may run after the sheet is gone and so
 * reaches it through a QPointer. Whether a category was given decides the title, the starting
 * values, the delete button, and whether the store gets an id.
 */
#include "Desktop/Expenses/ExpCategorySheet.h"

#include "Core/data/I18n.h"
#include "Core/data/api/TaxSection.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/expenses/ExpensesLogic.h"
#include "Core/ui/expenses/ExpensesStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpRules.h"
#include "Desktop/Expenses/ExpTaxPick.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct ExpCategoryStyle
{
    qreal width = 440, hint = 11.73, percent = 13.09, percentHeight = 42;
    int gap = 14, blockGap = 5, buttonGap = 9, nameLimit = 80, shareLimit = 6;
    int percentGap = 8; // between a share's field and its percent sign
};

// Built on the first call rather than at program start, then shared by every sheet.
const ExpCategoryStyle &EXP_CATEGORY()
{
    static const ExpCategoryStyle STYLE;
    return STYLE;
}

MText *hintText(const QString &text, QWidget *parent)
{
    return Kit::text(text, {EXP_CATEGORY().hint, 400}, W::c().muted, {.lines = 0, .parent = parent});
}

// A field whose every change is cut to its first `limit` characters as seen.
void cutEvery(MField *field, int limit)
{
    // The field is sender and context at once, so the connection ends with it. With a limit of 6,
    // "100.000" is cut to "100.00". Should setText report the change again, the text is already
    // within the limit and the comparison stops the round.
    QObject::connect(field, &MField::textChanged, field, [field, limit](const QString &text) {
        const QString cut = cutGraphemes(text, limit);
        if (cut != text)
            field->setText(cut);
    });
}

QString shareText(const Decimal &d)
{
    return d.normalized().toString();
}

} // namespace

ExpCategorySheet::ExpCategorySheet(AppModel &app, std::optional<ExpenseCategory> category,
                                   std::function<void()> onClose, std::function<void()> onDone, QWidget *layer)
    : QObject(layer), app(app), cat(std::move(category)), onClose(std::move(onClose)), onDone(std::move(onDone))
{
    const ExpCategoryStyle &st = EXP_CATEGORY();
    frame = new MSheet(cat ? QStringLiteral("עריכת סיווג הוצאה") : QStringLiteral("סיווג חדש"), st.width,
                       this->onClose, layer);
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(st.buttonGap);
    // The constructor's parameter was emptied by the move in the initialiser list, so the callback
    // has to be read from the member through this->.
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::ghost, this->onClose, actions);
    cancel->setWide(true);
    saveBtn = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { save(); }, actions);
    saveBtn->setWide(true);
    row->addWidget(cancel, 1);
    row->addWidget(saveBtn, 1);
    actions->setMinimumWidth(int(st.width) - 2 * KitSizes::sheetSide);
    frame->setActions(actions);

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, st.gap, 0, 0);
    col->setSpacing(st.gap);
    name = new MField(QStringLiteral("שם הסיווג *"), QStringLiteral("למשל: דלק, שכירות, קבלני משנה"), body);
    cutEvery(name, st.nameLimit);
    // Submitting from a field goes through save() as the button does, so the same checks and busy
    // guard apply.
    name->setSubmit([this] { save(); });
    col->addWidget(name);

    // Each block is a nested layout, which keeps a hint 5 from its control while blocks stand 14
    // apart. The lambda captures locals by reference and may only be called inside the
    // constructor.
    const auto block = [&](QWidget *top, const QString &hint) {
        auto *b = new QVBoxLayout;
        b->setSpacing(st.blockGap);
        b->addWidget(top);
        b->addWidget(hintText(hint, body));
        col->addLayout(b);
    };
    pick = new ExpTaxPick(body);
    block(pick, QStringLiteral("בחירה מרשימת הסעיפים של רשות המיסים. רואה החשבון יודע איזה סעיף מתאים."));

    // Stores the new field in the member passed by reference and returns the holder that puts the
    // percent sign beside it. The submit handler outlives this lambda, so it captures only this.
    const auto percentField = [&](const QString &label, MField *&field) {
        auto *holder = new QWidget(body);
        auto *r = new QHBoxLayout(holder);
        r->setContentsMargins(0, 0, 0, 0);
        r->setSpacing(st.percentGap);
        field = new MField(label, QStringLiteral("100"), holder);
        field->setLtr(true);
        cutEvery(field, st.shareLimit);
        field->setSubmit([this] { save(); });
        r->addWidget(field, 1, Qt::AlignBottom);
        auto *sign = new MText(QStringLiteral("%"), holder);
        sign->setVerbatim(true);
        sign->setFont(st.percent, 400);
        sign->setColor(W::c().sub);
        // Fixed height and bottom alignment centre the sign on the lowest 42 of the row, not on
        // the field's full height with its label.
        sign->setFixedHeight(int(st.percentHeight));
        sign->setAlign(MText::Align::Center);
        r->addWidget(sign, 0, Qt::AlignBottom);
        return holder;
    };
    block(percentField(QStringLiteral("החלק המוכר למס הכנסה"), share),
          QStringLiteral("רוב ההוצאות מוכרות במלואן. רכב, טלפון וכיבוד מוכרים רק בחלקם, ורואה החשבון יודע בכמה."));
    block(percentField(QStringLiteral("מע״מ לניכוי"), vatShare),
          QStringLiteral("החלק מהמע״מ שמקזזים בכל הוצאה בסיווג. רכב בשימוש פרטי: בדרך כלל 66.67, כיבוד: 0."));
    // A new category or an unused one has nothing to lose by deletion, so the warning is left out.
    if (cat && cat->count > 0) {
        col->addWidget(hintText(I18n::plural(cat->count, QStringLiteral("הוצאה אחת בסיווג הזה. מחיקה משאירה אותה בלי סיווג."),
                                             QStringLiteral("{0} הוצאות בסיווג הזה. מחיקה משאירה אותן בלי סיווג.")),
                                body));
    }
    error = new MText(QString(), body);
    error->setFont(st.hint, 400);
    error->setColor(W::c().danger);
    error->setMaxLines(0);
    error->hide();
    KitAccess::markMessage(error); // told to a reader as it shows
    col->addWidget(error);
    // For a new category deleteBtn stays null, which is why setBusy() tests it.
    if (cat) {
        deleteBtn = new MBtn(QStringLiteral("מחיקת הסיווג"), MBtnKind::danger, [this] { remove(); }, body);
        col->addWidget(deleteBtn, 0, Qt::AlignLeading);
    }
    // The sheet sizes its body from a measurement; wrapped hints and the boxes
    // keep their full height at the content's width, whatever that measurement.
    const int inner = int(st.width) - 2 * KitSizes::sheetSide;
    // Must come after the last text is added, since only texts already under body are found. The
    // error line is still empty here; setError() measures it anew for each message.
    for (MText *t : body->findChildren<MText *>())
        if (t->hasHeightForWidth())
            t->setMinimumHeight(t->heightForWidth(inner));
    for (QWidget *w : {static_cast<QWidget *>(name), static_cast<QWidget *>(pick), static_cast<QWidget *>(share),
                       static_cast<QWidget *>(vatShare)})
        w->setMinimumHeight(w->sizeHint().height());
    frame->addContent(body);

    // The fill from the category, each time the sheet comes on screen.
    name->setText(cat ? cat->name : QString());
    // Zero stands for no section chosen, both for a new category and for one saved without a code.
    pick->setCode(cat && cat->taxCode ? *cat->taxCode : 0);
    share->setText(cat ? shareText(cat->taxShare) : QStringLiteral("100"));
    vatShare->setText(cat ? shareText(cat->vatShare) : QStringLiteral("100"));
    // Picking needs no reaction here, because save() reads the picker's code when it runs.
    pick->onPick = [](qint64) {};

    ExpensesStore &store = AppStores::of(app).feature<ExpensesStore>();
    // Cached sections fill the picker at once; the fresh list replaces them when it arrives. That
    // callback uses pick through this, so it may only run while the sheet lives.
    if (std::optional<QList<TaxSection>> cached = store.cachedTaxSections())
        pick->setSections(*cached);
    store.loadTaxSections(this, [this](const QList<TaxSection> &fresh) { pick->setSections(fresh); });

    frame->show();
    frame->raise();
}

ExpCategorySheet::~ExpCategorySheet()
{
    // The frame is created on the layer, not as a child of this object, so it has to be deleted
    // here to leave the screen with the sheet.
    delete frame;
}

void ExpCategorySheet::setError(const QString &text)
{
    // A refusal that takes the place of another still showing is told again.
    const bool again = error->isVisible() && !text.isEmpty() && text != error->text();
    error->setText(text);
    // Measured after setText so the height fits the new message at the content width; an empty
    // message gives the space back.
    error->setMinimumHeight(
        text.isEmpty() ? 0 : error->heightForWidth(int(EXP_CATEGORY().width) - 2 * KitSizes::sheetSide));
    error->setVisible(!text.isEmpty());
    if (again)
        KitAccess::announceMessage(error);
}

// The save button shows the progress for either write, while delete is only disabled. Cancel stays
// usable, so the sheet can be closed during a write.
void ExpCategorySheet::setBusy(bool busy)
{
    isBusy = busy;
    saveBtn->setBusy(busy);
    if (deleteBtn)
        deleteBtn->setDisabled(busy);
}

// Checks run in the order of the form and stop at the first failure, leaving one message at a
// time. They come before the busy test, so bad input is reported even while a write is running.
void ExpCategorySheet::save()
{
    const QString trimmed = name->text().trimmed();
    if (trimmed.isEmpty()) {
        setError(QStringLiteral("יש להזין שם לסיווג"));
        return;
    }
    const std::optional<QString> tax = expShare(share->text());
    if (!tax) {
        setError(QStringLiteral("החלק המוכר הוא אחוז בין 0 ל-100"));
        return;
    }
    const std::optional<QString> vat = expShare(vatShare->text());
    if (!vat) {
        setError(QStringLiteral("המע״מ לניכוי הוא אחוז בין 0 ל-100"));
        return;
    }
    if (isBusy)
        return;
    setBusy(true);
    // Clears an earlier refusal so that it doesn't stand beside the new attempt.
    setError(QString());
    QPointer<ExpCategorySheet> self(this);
    // No id asks the store to create. The same opening object goes along with each save from this
    // sheet, which lets a retry be tied to an earlier create.
    const std::optional<QString> id = cat ? std::optional<QString>(cat->id) : std::nullopt;
    AppStores::of(app).feature<ExpensesStore>().saveCategory(id, trimmed, pick->code(), *tax, *vat, ended(self), opening);
}

void ExpCategorySheet::remove()
{
    // Deleting needs an id, so without a category the call does nothing.
    if (!cat || isBusy)
        return;
    setBusy(true);
    QPointer<ExpCategorySheet> self(this);
    AppStores::of(app).feature<ExpensesStore>().removeCategory(cat->id, ended(self));
}

// The write runs to its end in the store, whoever waits: onDone comes after its
// toast even when the sheet has gone; a refusal shows in the sheet's own line.
std::function<void(std::exception_ptr)> ExpCategorySheet::ended(QPointer<ExpCategorySheet> self)
{
    // onDone is copied into the callback, so it can be called without touching a sheet that may be
    // gone.
    return [self, done = onDone](std::exception_ptr failure) {
        // done() may delete the sheet, as the usage in the header does. The self test therefore
        // has to come after it; testing first would leave setBusy() working on a destroyed object.
        if (!failure && done)
            done();
        if (!self)
            return;
        // A failure that carries no refusal text adds no message here, yet the sheet still leaves
        // its busy state and can be used again.
        if (const std::optional<QString> refused = ExpensesStore::refusal(failure))
            self->setError(*refused);
        self->setBusy(false);
    };
}
