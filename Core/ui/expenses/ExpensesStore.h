#pragma once

#include "Core/Json.h"
#include "Core/data/UserMessage.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/ReceiptRead.h"
#include "Core/ui/FeatureStore.h"
#include "Core/ui/LostCreate.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

struct ItemIdeas;
struct MailItem;
struct Mailbox;
struct TaxSection;

// The writes of the expenses feature that must end whoever waits for them: an
// expense saved, deleted, or its received item removed from the intake list, and
// invoice items put into the catalog. A sheet starts them and may close before
// they end; each runs to its end here, in the store's scope, with what it causes
// (the upload's remaining pages read on, the toast, the catalog read again), and
// its outcome goes to `done` when the sheet is still there to hear it (the
// caller guards its own life). A write announces itself (AppChanges::onChange), so
// the lists that show expenses read once; a saved or deleted expense is also told
// through saved() and deleted(), for the lists that put it in place at once.
//
//   store.save(id, body, [self](std::exception_ptr failure) { if (self) self->saveEnded(failure); });
//
// `done` gets nothing on success, else the failure (ApiException, StepDeclined
// from a declined step-up prompt, CancelledError when the model closed, or
// another); refusal() gives the words a screen shows of it.
//
// The store also makes the reads a sheet of the feature shows (the form's
// sections, the catalog suggestions): each belongs to the object that asked
// (`context`), is cancelled when that object goes or the business changes, and
// answers only while it lives. Main thread only.
class ExpensesStore : public FeatureStore
{
    Q_OBJECT

public:
    using Done = std::function<void(std::exception_ptr failure)>;

    explicit ExpensesStore(AppModel &app);

    // Creates (no id) or updates the expense through the guarded retry; on
    // success, when the upload's pages are still being read, asks the server to
    // read on (expFinishRead), then shows the saved toast and tells saved().
    // lost: a create of the same sheet whose answer was lost, which may have
    // made the expense: it is sent again as it was first (the same content and
    // so the same key: the server answers with the expense it made, or makes it
    // now), and the body (an update's) is then saved onto that expense, so that
    // an edit saved after a lost answer never makes a second expense. madeFirst
    // hears the id of that expense as soon as the create is known made.
    void save(std::optional<QString> id, ExpenseInput body, Done done, std::optional<ExpenseInput> lost = std::nullopt,
              std::function<void(const QString &)> madeFirst = {});
    // Deletes the expense through the guarded retry; toast "ההוצאה נמחקה". After a
    // lost answer the expenses of its date ("yyyy-MM-dd") are read again: without it,
    // it ends as deleted; holding it, it fails as not deleted.
    void remove(QString id, QString date, Done done);
    // Removes a received item from the intake list; toast "הוסרה מהרשימה".
    void removeMailItem(QString id, Done done);
    // Puts invoice items into the catalog (the body of expCatalogBody), then
    // reads the catalog again; `added` gets the counts, or nothing on a failure,
    // which the toast tells.
    void toCatalog(JObj body, std::function<void(std::optional<CatalogResult> added)> added);
    // Adds the names to the catalog in one request, then reads the catalog again;
    // `added` gets the server's count, or nothing on a failure (a refusal is
    // toasted in the server's words, anything else is silent). Answered after
    // another business opened, it tells nothing there and reads nothing of it.
    void addItems(QStringList names, std::function<void(std::optional<qint64> added)> added);

    // What one opening of a new category's sheet keeps between its saves. A create
    // whose answer was lost may have made the category, so a save of corrected
    // values sends that create again first (its key has the server answer with
    // what it made, or make it once) and saves the values onto it: never a second
    // category, nor a refusal of the name the lost create took.
    struct CategoryOpening
    {
        LostCreate<JObj> create;
    };
    // Creates (no id) or updates an expense category: its name, its section of
    // the form (0: none) and its two shares as the form wrote them; on success
    // the toast "הסיווג נוסף" or "הסיווג נשמר". opening: a new category's sheet's,
    // kept between its saves.
    void saveCategory(std::optional<QString> id, QString name, qint64 taxCode, QString taxShare, QString vatShare,
                      Done done, std::shared_ptr<CategoryOpening> opening = {});
    // Deletes the category (its expenses stay, without one); toast "הסיווג נמחק".
    void removeCategory(QString id, Done done);

    // The form's sections as the transport remembers them (none before a first
    // answer), without waiting.
    std::optional<QList<TaxSection>> cachedTaxSections();
    // Reads the sections again; a failure is silent (the picker keeps what it has).
    void loadTaxSections(QObject *context, std::function<void(const QList<TaxSection> &fresh)> fresh);
    // The item names suggested for the business's field; `answered` gets them,
    // or the refusal's words (nothing for a failure without words of the server).
    void loadIdeas(QObject *context,
                   std::function<void(std::optional<ItemIdeas> ideas, std::optional<QString> error)> answered);

    // The reads and uploads of the expenses page, which awaits them (its own
    // tasks, cancelled when it goes). The business's intake mailbox, none on any
    // failure (the tile keeps its plain form).
    Task<std::optional<Mailbox>> mailbox();
    // A file read as a new expense's original (scanned: a photo from the phone);
    // none on a failure, whose refusal is toasted.
    Task<std::optional<ReceiptFile>> readFile(QByteArray bytes, QString name, bool scanned);
    // A file into the received documents under a new random id; whether it was
    // taken (a refusal is toasted).
    Task<bool> shareFile(QString name, QByteArray bytes);

    // One photographed page read on its own (the photo encoded off the main
    // thread), with at most `followUps` asks to read on while the server answers
    // "more". On a failure `error` holds its words (the server's, else "לא הצלחנו
    // לקרוא את הקובץ"); `refused` says the server answered, `transient` that
    // another try may do better (no answer, too many requests, its own trouble).
    struct PageRead
    {
        std::optional<ReceiptFile> file;
        QString error;
        bool refused = false;
        bool transient = false;
    };
    Task<PageRead> readPage(QByteArray photo, QString name, int followUps);
    // Several pages' uploads joined into one file; on a failure, the server's
    // words (none when it did not answer) and what may help: reading every page
    // again (it lost an upload), waiting (a transient failure), or nothing.
    struct Joined
    {
        enum class Next { stop, readAgain, wait };
        std::optional<ReceiptFile> file;
        std::optional<QString> refusal;
        Next next = Next::stop;
    };
    Task<Joined> joinUploads(QStringList uploads);

    // The thumbnail of a received paper: where it is (none without a picture).
    static std::optional<QString> mailThumbPath(const MailItem &item);
    // Its bytes for the picture that shows it (FeatureStore::readFor), with at most
    // THUMB_SLOTS downloads at a time in the process: later ones wait their turn in
    // order, and one cancelled meanwhile passes its turn on. `got` gets the bytes, or
    // none (no picture, or any failure: the next showing asks again). `kept`, asked
    // when the turn comes, says whether the picture was kept meanwhile (another
    // showing of the same path got it first): then nothing is downloaded and `got`
    // gets none.
    static constexpr int THUMB_SLOTS = 3;
    void mailThumb(QString path, QObject *thumb, std::function<bool()> kept,
                   std::function<void(std::optional<QByteArray> bytes)> got);
    // Downloads running now; those waiting for a turn.
    static int thumbsBusy();
    static int thumbsWaiting();

    // The words a screen shows of a write's failure when the server refused it
    // (the fallback for a refusal without words); none for any other failure (a
    // cancellation, a declined prompt, no answer), which passes without a word.
    // Any thread.
    static std::optional<QString> refusal(std::exception_ptr failure, const QString &fallback = GENERIC_FAILURE);

    // The reads of the business under way end; the writes end as they are.
    void forget() override;

Q_SIGNALS:
    void saved(const Expense &expense);
    void deleted(const QString &id);

private:
    // Starts fn in the slot `key`, for `context`: cancelled when it goes.
    void startFor(std::string_view key, QObject *context, std::function<Task<void>()> fn);

    QHash<QString, const QObject *> readers; // slot -> the object its read is for
};
