#pragma once

#include "Core/Decimal.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Intake.h"
#include "Core/data/records/ReceiptRead.h"
#include "Core/ui/expenses/ExpenseSheetModel.h"
#include "Core/ui/expenses/ExpensesLogic.h"
#include "Core/ui/expenses/ReceiptNote.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Expenses/ExpCatalogSheet.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QUrl;
class QVBoxLayout;
class QWidget;
QT_END_NAMESPACE
class AppModel;
class ExpItemsSection;
class ExpMoreSection;
class ExpNote;
class MBtn;
class MDateField;
class MField;
class MSelect;
class MSwitch;
class MText;

// The one editor of a single expense, as a sheet over the caller's layer. It
// makes a new expense (empty, from a reading the caller already has, from a phone
// photo, a received mail item or a bank transaction) or edits a saved one; it
// fills itself from the reading when it opens, keeps reading further pages of the
// file, adds a missing page, warns when the invoice is already recorded, and sends
// the read items to the catalog. Its state and server work are its model's
// (ExpenseSheetModel); the sheet draws the model and hands it the user's input.
//
//   MExpenseSheet::Params p;
//   p.expense = saved;                                   // none: a new expense
//   p.onClose = [this] { closeSheet(); };
//   p.onSaved = [this] { closeSheet(); reload(); };
//   sheet = new MExpenseSheet(app, std::move(p), layer);
//
// It never closes itself: onClose is its close control (and "cancel the upload"),
// onSaved follows every successful save, delete and removal, after its toast (the
// write tells the lists that show expenses, which read again; the expenses
// store's saved() puts a saved expense in place at once). A caller showing another
// expense makes a new sheet. Writes fail into the sheet's own error line, never a
// toast. Main thread only.
class MExpenseSheet : public QObject
{
    Q_OBJECT

public:
    // What the model starts from (the expense, the reading, the received item,
    // the upload, the bank transaction: ExpenseSheetModel::Start), and what
    // only the sheet shows or calls.
    struct Params : ExpenseSheetModel::Start
    {
        std::optional<QByteArray> photo;   // a phone photo, shown at the top
        std::optional<QString> count;      // a position label beside the title, shown as given
        std::function<void()> onClose;
        std::function<void(const Expense &)> onOpenDup; // none: the duplicate box has no link
        std::function<void()> onRetry;     // none: a failed reading offers no retry
        std::function<void()> onSaved;
    };

    MExpenseSheet(AppModel &app, Params params, QWidget *layer);
    ~MExpenseSheet() override;

    // ---- Writes ----
    void save();
    void deleteExpense();
    void removeItem();

    // ---- Reading ----
    void readMoreLoop(const QString &upload);
    // Picks the missing page and sends it; nothing unless the note asks for one and
    // the sheet shows a whole uploaded file.
    void addPage();
    void pagePicked(const std::optional<QUrl> &url);
    void pageAdded(qint64 pages, const QString &where, qint64 shift, const QList<ExpenseItem> &items,
                   const ReceiptRead &doc, const std::optional<MissingPage> &missing);

    // ---- Notes, duplicates, catalog ----
    void openDup(const DupRef &d);
    void applyAnyway(const ReceiptRead &read);
    void toCatalog(int pct, const QString &round, std::optional<Decimal> rate);

    // Where the missing page comes from (the open panel), how a picked file is
    // loaded for upload (bytes and whether they were converted; throws what the
    // user is to be told) and how a page photo is made smaller (none: keep the
    // bytes): the intake layer's, unless a test replaces them (defaultHooks()
    // gives them back).
    struct Hooks
    {
        std::function<std::optional<QUrl>()> pickPage;
        std::function<std::pair<QByteArray, bool>(const QUrl &)> load;
        std::function<std::optional<QByteArray>(const QByteArray &)> shrink;
    };
    static Hooks &hooks();
    static Hooks defaultHooks();

    // ---- State, for the callers' and the tests' eyes (the model's) ----
    const Params &params() const { return p; }
    ExpenseSheetModel &model() const { return *m; }
    const ExpenseFormState &form() const;
    void setForm(const ExpenseFormState &value);
    bool busy() const;
    const std::optional<QString> &error() const;
    const std::optional<ReceiptNote> &note() const;
    const std::optional<ReceiptSrc> &src() const;
    const QList<ExpenseCategory> &cats() const;
    bool editable() const;
    QString title() const;
    // The appearing work is over (categories asked, reading applied).
    bool appeared() const;
    bool reading() const;

    MSheet *sheet() const { return frame; }
    MText *countLabel() const { return countText; }
    MDateField *dateField() const { return date; }
    MField *field(const QString &key) const; // "reference", "supplier", "taxId", "desc", "total", "vat", "deductible", "allocation"
    MSelect *categoryMenu() const { return category; }
    MSwitch *creditSwitch() const { return credit; }
    MSwitch *noVatSwitch() const { return noVat; }
    MSwitch *assetSwitch() const { return asset; }
    ExpNote *bankBox() const { return bankNote; }
    ExpNote *dupBox() const { return dupNote; }
    ExpNote *noteBox() const { return readNote; }
    QWidget *photoRow() const { return photoBox; }
    ExpItemsSection *itemsSection() const { return items; }
    ExpMoreSection *moreSection() const { return more; }
    MText *errorLine() const { return errorText; }
    MBtn *saveButton() const { return saveBtn; }
    MBtn *deleteButton() const { return deleteBtn; }
    MBtn *removeButton() const { return removeBtn; }
    ExpCatalogSheet *catalogSheet() const { return catalog; }

Q_SIGNALS:
    void changed(); // the form, the note, the error or busy changed

private:
    void build();
    void sync();
    void syncBoxes();
    void syncFooter();
    void syncCatalog();
    void write(const std::function<void(ExpenseFormState &)> &change);
    ExpNote *makeDupBox(const DupRef &d);
    ExpNote *makeNoteBox(const ReceiptNote &n);

    AppModel &app;
    Params p;
    ExpenseSheetModel *m;
    bool syncing = false;
    bool sectionWriting = false; // a section is writing the form: the sheet syncs on the next turn
    bool syncQueued = false;

    QPointer<MSheet> frame;
    QVBoxLayout *column = nullptr;
    QWidget *photoBox = nullptr;
    ExpNote *bankNote = nullptr;
    QWidget *boxSlot = nullptr;
    QVBoxLayout *boxColumn = nullptr;
    ExpNote *dupNote = nullptr;
    ExpNote *readNote = nullptr;
    std::optional<DupRef> shownDup;
    std::optional<ReceiptNote> shownNote;
    QString shownNoteKey;
    MText *countText = nullptr;
    MDateField *date = nullptr;
    MField *reference = nullptr;
    MField *supplier = nullptr;
    MField *taxId = nullptr;
    MField *desc = nullptr;
    MSelect *category = nullptr;
    MField *total = nullptr;
    MField *vat = nullptr;
    MField *deductible = nullptr;
    MSwitch *credit = nullptr;
    MSwitch *noVat = nullptr;
    MSwitch *asset = nullptr;
    MField *allocation = nullptr;
    QWidget *sections = nullptr;
    ExpItemsSection *items = nullptr;
    ExpMoreSection *more = nullptr;
    MText *errorText = nullptr;
    QWidget *footer = nullptr;
    MBtn *saveBtn = nullptr;
    MBtn *deleteBtn = nullptr;
    MBtn *removeBtn = nullptr;
    QPointer<ExpCatalogSheet> catalog;
};
