#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Bank.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Intake.h"
#include "Core/ui/LostCreate.h"
#include "Core/ui/expenses/ReceiptNote.h"
#include "Core/data/records/ReceiptRead.h"
#include "Core/ui/expenses/ExpensesLogic.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

class AppModel;

// The state and the server work of the expense sheet (MExpenseSheet draws it):
// the form of one expense, the categories, the reading of its file (filled in
// when the sheet opens, read on page by page while the server reads), the
// missing page added, the recorded duplicate looked up, and the three writes,
// save, delete and removal of the received item, which run in the expenses
// store (ExpensesStore) and so end after the sheet closes. The items put into
// the catalog go there too.
//
//   ExpenseSheetModel m(app, start);      // appears at once: categories, reading
//   connect(&m, &ExpenseSheetModel::changed, view, &View::sync);
//   connect(&m, &ExpenseSheetModel::done, view, [] { /* the caller's onSaved */ });
//   m.save();
//
// A write's failure goes to error() (the sheet's own line, never a toast); a
// declined step-up prompt says why the write did not happen. Every change of the
// observed state signals changed() once. The model's tasks are cancelled when it
// goes, and a task that resumes after it went touches nothing of it (the writes
// in the store end all the same). Main thread only.
class ExpenseSheetModel : public QObject
{
    Q_OBJECT

public:
    // What the sheet starts from.
    struct Start
    {
        std::optional<Expense> expense;       // the saved expense; none for a new one
        std::optional<ReceiptRead> read;      // a reading already made of the file
        std::optional<MailItem> item;         // a received document to complete
        std::optional<ReceiptSrc> attach;     // the uploaded file, when there is no item
        std::optional<ReceiptFile> file;      // the answer about an upload just read
        std::optional<ReceiptNote> startNote; // wins over every note of the reading
        std::optional<BankTx> tx;             // the bank transaction a new expense comes from
    };

    ExpenseSheetModel(AppModel &app, Start start, QObject *parent = nullptr);
    ~ExpenseSheetModel() override;

    // ---- Observed state ----
    const Start &start() const { return s; }
    const ExpenseFormState &form() const { return f; }
    const QList<ExpenseCategory> &cats() const { return categories; }
    bool busy() const { return isBusy; }
    const std::optional<QString> &error() const { return err; }
    const std::optional<ReceiptNote> &note() const { return noteNow; }
    const std::optional<ReceiptSrc> &src() const { return source; }
    // The appearing work is over (categories asked, reading applied).
    bool appeared() const { return ready; }
    bool reading() const { return tasks.isRunning("more"); }
    // A new expense is editable by anyone; a saved one with "expenses.edit".
    bool editable() const;
    // The missing page may be added now: the note asks for one, the sheet shows a
    // whole uploaded file and no page is on its way.
    bool canAddPage() const;

    // ---- The form ----
    void setForm(const ExpenseFormState &value);
    // Changes the form through `change`; signals only when it changed.
    void write(const std::function<void(ExpenseFormState &)> &change);
    // Takes the reading that a note held back ("record anyway").
    void applyAnyway(const ReceiptRead &read);

    // ---- Writes (each in the expenses store; done() follows a success) ----
    void save();
    void deleteExpense();
    void removeItem();
    // Puts the read items into the catalog, as the lines with their sale prices.
    void toCatalog(const QList<ExpenseItem> &lines);

    // ---- Reading ----
    // Reads the rest of the upload every 0.8 s until the server says no page is
    // left; a newer loop or the model's end stops it.
    void readMoreLoop(const QString &upload);
    // Sends the missing page: prepare() reads it (its bytes and its name) in the
    // thread pool; a file it refuses (ApiException) is told in the toast.
    void addPage(std::function<std::pair<QByteArray, QString>()> prepare);
    void pageAdded(qint64 pages, const QString &where, qint64 shift, const QList<ExpenseItem> &items,
                   const ReceiptRead &doc, const std::optional<MissingPage> &missing);

    // ---- Duplicates ----
    // Looks the recorded expense up on its day and hands it to open; the toast
    // says so when it is not there.
    void openDup(const DupRef &d, std::function<void(const Expense &)> open);

Q_SIGNALS:
    void changed(); // the form, the note, the error, busy or the source changed
    void done();    // a save, delete or removal succeeded

private:
    void setBusy(bool on);
    void setError(std::optional<QString> text);
    void writeEnded(std::exception_ptr failure);

    static Task<void> appear(QPointer<ExpenseSheetModel> self);
    static Task<void> moreLoop(QPointer<ExpenseSheetModel> self, QString upload);
    static Task<void> addingPage(QPointer<ExpenseSheetModel> self, AppModel *model, QString upload,
                                 std::function<std::pair<QByteArray, QString>()> prepare, QString where,
                                 qint64 before);

    AppModel &app;
    Start s;
    ExpenseFormState f;
    QList<ExpenseCategory> categories;
    bool isBusy = false;
    std::optional<QString> err;
    // A create of this sheet whose answer was lost, then the expense it made
    // (ExpensesStore::save sends the lost one again first).
    LostCreate<ExpenseInput> create;
    std::optional<ReceiptNote> noteNow;
    std::optional<ReceiptSrc> source;
    bool ready = false;
    TaskScope tasks; // last: released first
};
