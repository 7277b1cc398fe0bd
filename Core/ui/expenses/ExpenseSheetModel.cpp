#include "Core/ui/expenses/ExpenseSheetModel.h"

#include "Core/Clock.h"
#include "Core/Text.h"
#include "Core/ThreadPool.h"
#include "Core/data/ApiException.h"
#include "Core/data/UserMessage.h"
#include "Core/data/api/ExpensesApi.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/expenses/ExpenseSheetLogic.h"
#include "Core/ui/expenses/ExpensesStore.h"

#include <algorithm>
#include <chrono>

namespace {

// The wait between two readings of the rest of an upload.
constexpr std::chrono::milliseconds MORE_WAIT{800};

const QString EDIT_RIGHT = QStringLiteral("expenses.edit");
// The hint of the notes about a file that gave nothing.
const QString READ_HINT = QStringLiteral("נסו צילום ישר וקרוב יותר, באור טוב, או מלאו בעצמכם.");
const QString NOT_READ = QStringLiteral("לא הצלחנו לקרוא את הקובץ");
const QString SAVE_FAILED = QStringLiteral("השמירה נכשלה. נסו שוב.");

ReceiptNote hintNote(const QString &title)
{
    ReceiptNote n;
    n.tone = Tone::warn;
    n.title = title;
    n.text = READ_HINT;
    return n;
}

} // namespace

ExpenseSheetModel::ExpenseSheetModel(AppModel &app, Start start, QObject *parent)
    : QObject(parent), app(app), s(std::move(start)), f(ExpenseFormState::fresh())
{
    const QPointer<ExpenseSheetModel> self(this);
    tasks.start([self] { return appear(self); });
}

ExpenseSheetModel::~ExpenseSheetModel()
{
    // Cancelled, never waited for: a task that resumes finds the model gone.
    tasks.release();
}

bool ExpenseSheetModel::editable() const
{
    if (!s.expense)
        return true;
    return app.me() && app.me()->permissions.contains(EDIT_RIGHT);
}

bool ExpenseSheetModel::canAddPage() const
{
    return source && !source->upload.isEmpty() && !source->cut && noteNow && noteNow->addPage && !f.adding;
}

// ---- The form ----

void ExpenseSheetModel::setForm(const ExpenseFormState &value)
{
    f = value;
    Q_EMIT changed();
}

void ExpenseSheetModel::write(const std::function<void(ExpenseFormState &)> &change)
{
    ExpenseFormState next = f;
    change(next);
    if (next == f)
        return;
    f = std::move(next);
    Q_EMIT changed();
}

void ExpenseSheetModel::applyAnyway(const ReceiptRead &read)
{
    ExpenseFormState copy = f;
    const ReceiptNote n = copy.applyRead(read, categories, s.item.has_value(), true);
    f = copy;
    noteNow = n;
    Q_EMIT changed();
}

void ExpenseSheetModel::setBusy(bool on)
{
    if (isBusy == on)
        return;
    isBusy = on;
    Q_EMIT changed();
}

void ExpenseSheetModel::setError(std::optional<QString> text)
{
    err = std::move(text);
    Q_EMIT changed();
}

// ---- Writes ----

void ExpenseSheetModel::writeEnded(std::exception_ptr failure)
{
    if (!failure) {
        Q_EMIT done();
        return;
    }
    // A refusal is told on the sheet's own line, a declined step-up prompt
    // included: the user pressed the button and is still looking at the sheet.
    // Any other failure of a delete or a removal leaves the sheet as it was.
    // Cancelled, or no refusal of the server's: nothing to tell.
    const Failure outcome = failureOf(failure, GENERIC_FAILURE, Declined::said);
    if (outcome.kind == Failure::Kind::api || outcome.kind == Failure::Kind::declined)
        setError(outcome.text);
}

void ExpenseSheetModel::save()
{
    if (isBusy)
        return;
    if (f.invBad()) {
        f.invOpen = true;
        setError(QStringLiteral("לכל פריט צריך תיאור וסכום"));
        return;
    }
    err.reset();
    setBusy(true);
    // The expense the sheet saves onto: the one it opened, or the one a create of
    // its own made after its answer was lost.
    const std::optional<QString> id = s.expense ? std::optional<QString>(s.expense->id) : create.made();
    ExpSaveFrom from;
    from.isNew = !id;
    from.src = source;
    from.mailItem = s.item ? s.item->id : QString();
    from.bankTx = s.tx ? s.tx->id : QString();
    const ExpenseInput input = expSaveInput(f, from);
    // After a create whose answer was lost, the same values are that create
    // again; other values are saved onto what it made.
    const std::optional<ExpenseInput> lost = id ? std::nullopt : create.owedBefore(input);
    ExpenseInput body = input;
    if (lost) {
        from.isNew = false;
        body = expSaveInput(f, from);
    }
    const QPointer<ExpenseSheetModel> self(this);
    const auto madeFirst = [self](const QString &expense) {
        if (!self)
            return;
        self->create.madeAs(expense);
    };
    AppStores::of(app).feature<ExpensesStore>().save(
        id, body,
        [self, creating = !id, input](std::exception_ptr failure) {
            if (!self)
                return;
            if (creating)
                self->create.failed(input, outcomeUnknown(failure));
            if (failure) {
                // A cancelled save is a failed one here: the form still holds it.
                self->err = userMessage(failure, SAVE_FAILED, Declined::said).value_or(SAVE_FAILED);
            }
            self->isBusy = false;
            Q_EMIT self->changed();
            if (!failure)
                Q_EMIT self->done();
        },
        lost, madeFirst);
}

void ExpenseSheetModel::deleteExpense()
{
    if (!s.expense)
        return;
    const QPointer<ExpenseSheetModel> self(this);
    AppStores::of(app).feature<ExpensesStore>().remove(s.expense->id, s.expense->date,
                                                      [self](std::exception_ptr failure) {
        if (self)
            self->writeEnded(failure);
    });
}

void ExpenseSheetModel::removeItem()
{
    if (!s.item)
        return;
    const QPointer<ExpenseSheetModel> self(this);
    AppStores::of(app).feature<ExpensesStore>().removeMailItem(s.item->id, [self](std::exception_ptr failure) {
        if (self)
            self->writeEnded(failure);
    });
}

void ExpenseSheetModel::toCatalog(const QList<ExpenseItem> &lines)
{
    write([](ExpenseFormState &st) { st.catOpen = false; });
    if (f.catBusy || f.items.isEmpty())
        return;
    write([](ExpenseFormState &st) {
        st.catBusy = true;
        st.catMsg.clear();
    });
    const JObj body = expCatalogBody(s.expense ? s.expense->id : QString(), f, lines);
    const QPointer<ExpenseSheetModel> self(this);
    AppStores::of(app).feature<ExpensesStore>().toCatalog(body, [self](std::optional<CatalogResult> added) {
        if (!self)
            return;
        self->write([&added](ExpenseFormState &st) {
            if (added)
                st.catMsg = expCatalogMsg(*added);
            st.catBusy = false;
        });
    });
}

// ---- Filling on appear, reading on ----

Task<void> ExpenseSheetModel::appear(QPointer<ExpenseSheetModel> self)
{
    if (!self)
        co_return;
    const Start &p = self->s;
    // 1. The file the expense rests on.
    if (p.item && p.item->src())
        self->source = p.item->src();
    else
        self->source = p.attach;
    // 2–3. A saved expense, or what a bank transaction tells.
    if (p.expense)
        self->f.fill(*p.expense);
    else if (p.tx)
        expFromBank(self->f, *p.tx);
    Q_EMIT self->changed();

    // 4. The categories; without them the menu offers only "choose".
    QList<ExpenseCategory> cats;
    try {
        auto call = apiOf<ExpensesApi>(self->app).expenseCategories();
        cats = co_await std::move(call);
    } catch (const CancelledError &) {
        co_return;
    } catch (...) {
        cats.clear();
    }
    if (!self)
        co_return;
    self->categories = cats;
    const Start &q = self->s;
    ExpenseFormState &f = self->f;
    std::optional<ReceiptNote> note = self->noteNow;
    // 5. The upload's reading, or the reading handed over.
    if (q.file) {
        const ReceiptFile &file = *q.file;
        if (!file.docs.isEmpty())
            note = f.applyRead(file.docs.first().read, cats, false, false);
        else
            note = hintNote(QStringLiteral("לא מצאנו פרטים בקובץ"));
        if (file.pages > 0)
            f.pages = file.pages;
        f.pending = file.pending;
        f.more = file.more;
        if (!file.upload.isEmpty())
            f.upload = file.upload;
        if (file.more && !file.upload.isEmpty())
            self->readMoreLoop(file.upload);
    } else if (q.read) {
        note = f.applyRead(*q.read, cats, false, false);
    }
    // 6. A received document.
    if (q.item) {
        if (q.item->doc) {
            note = f.applyRead(q.item->doc->read, cats, true, false);
            const std::optional<ReceiptSrc> src = q.item->src();
            f.pages = src ? src->pages : 0;
        } else {
            note = hintNote(NOT_READ);
        }
    }
    // 7. The caller's own note wins.
    if (q.startNote)
        note = q.startNote;
    self->noteNow = note;
    self->ready = true;
    Q_EMIT self->changed();
}

void ExpenseSheetModel::readMoreLoop(const QString &upload)
{
    const QPointer<ExpenseSheetModel> self(this);
    tasks.start("more", [self, upload] { return moreLoop(self, upload); });
}

Task<void> ExpenseSheetModel::moreLoop(QPointer<ExpenseSheetModel> self, QString upload)
{
    for (;;) {
        try {
            auto wait = Async::sleep(MORE_WAIT);
            co_await std::move(wait);
        } catch (...) {
            // A wait cut short ends the wait; the check below ends the loop.
        }
        if (!self || Async::isCancelled())
            co_return;
        ReceiptFile answer;
        try {
            auto call = apiOf<ExpensesApi>(self->app).readMore(upload);
            answer = co_await std::move(call);
        } catch (...) {
            if (self && !Async::isCancelled())
                self->write([](ExpenseFormState &st) { st.more = false; });
            else if (self)
                self->f.more = false;
            co_return;
        }
        if (!self || Async::isCancelled())
            co_return;
        ExpenseFormState &f = self->f;
        if (!answer.docs.isEmpty())
            f.applyAgain(answer.docs.first().read);
        if (answer.pages > 0)
            f.pages = answer.pages;
        f.pending = answer.pending;
        f.more = answer.more;
        if (!answer.upload.isEmpty())
            f.upload = answer.upload;
        Q_EMIT self->changed();
        if (!answer.more)
            co_return;
    }
}

void ExpenseSheetModel::addPage(std::function<std::pair<QByteArray, QString>()> prepare)
{
    if (!canAddPage() || !prepare)
        return;
    const qint64 before = std::max(f.pages, source->pages);
    write([](ExpenseFormState &st) { st.adding = true; });
    const QPointer<ExpenseSheetModel> self(this);
    AppModel *model = &app;
    const QString upload = source->upload;
    const QString where = noteNow->addPage->where_;
    tasks.start([self, model, upload, prepare = std::move(prepare), where, before]() mutable {
        return addingPage(self, model, upload, std::move(prepare), where, before);
    });
}

Task<void> ExpenseSheetModel::addingPage(QPointer<ExpenseSheetModel> self, AppModel *model, QString upload,
                                         std::function<std::pair<QByteArray, QString>()> prepare, QString where,
                                         qint64 before)
{
    AppModel &app = *model;
    // The page is read in the pool, never on the window's thread.
    std::optional<std::pair<QByteArray, QString>> page;
    try {
        auto preparing = Async::runInPool(std::move(prepare));
        page = co_await std::move(preparing);
    } catch (const ApiException &e) {
        app.toast(userMessage(e)); // the file was refused: why
    } catch (...) {
        // Cancelled or without words: nothing to tell.
    }
    if (!page) {
        if (self)
            self->write([](ExpenseFormState &st) { st.adding = false; });
        co_return;
    }
    std::optional<QString> toast;
    bool noAnswer = false;
    try {
        auto call = apiOf<ExpensesApi>(app).addExpensePage(upload, QString::fromLatin1(page->first.toBase64()), page->second,
                                                   where);
        const JObj answer = co_await std::move(call);
        const ExpAddedPage added = ExpAddedPage::of(answer);
        if (self)
            self->pageAdded(added.pages, added.where, added.shift, added.items, added.doc, added.missing);
    } catch (const ApiException &e) {
        // The server's words, else that the file was not read.
        toast = userMessage(e, NOT_READ);
        noAnswer = e.status == 0;
    } catch (...) {
        // Cancelled or without words: nothing to tell.
    }
    if (noAnswer) {
        // No answer came: the page may have arrived all the same.
        std::optional<ReceiptFile> again;
        try {
            auto call = apiOf<ExpensesApi>(app).readMore(upload);
            again = co_await std::move(call);
        } catch (...) {
            again.reset();
        }
        if (again && again->pages > before && !again->docs.isEmpty()) {
            toast.reset();
            const ReceiptRead doc = again->docs.first().read;
            if (self)
                self->pageAdded(again->pages, where, 0, {}, doc, doc.missingPage);
        }
    }
    if (toast)
        app.toast(*toast);
    if (self)
        self->write([](ExpenseFormState &st) { st.adding = false; });
}

void ExpenseSheetModel::pageAdded(qint64 pages, const QString &where, qint64 shift, const QList<ExpenseItem> &added,
                                  const ReceiptRead &doc, const std::optional<MissingPage> &missing)
{
    if (source)
        source = expSrcWithPage(*source, pages);
    ExpAddedPage page;
    page.pages = pages;
    page.where = where;
    page.shift = shift;
    page.items = added;
    page.doc = doc;
    page.missing = missing;
    noteNow = expPageAdded(f, page);
    Q_EMIT changed();
}

// ---- Duplicates ----

void ExpenseSheetModel::openDup(const DupRef &d, std::function<void(const Expense &)> open)
{
    AppModel *model = &app;
    tasks.start([model, d, open = std::move(open)]() -> Task<void> {
        QList<Expense> list;
        try {
            const std::optional<LocalDate> day = LocalDate::parseOrNull(d.date);
            auto call = apiOf<ExpensesApi>(*model).expenses(day, day, std::nullopt);
            auto answer = co_await std::move(call);
            list = answer.first;
        } catch (const CancelledError &) {
            co_return; // the sheet went: nobody to open it for
        } catch (...) {
            // The lookup failed: the toast below says so.
        }
        for (const Expense &e : list) {
            if (e.id == d.id) {
                if (open)
                    open(e);
                co_return;
            }
        }
        model->toast(QStringLiteral("אירעה תקלה"));
    });
}
