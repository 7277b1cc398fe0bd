#pragma once

#include "Core/Task.h"
#include "Core/data/HttpFile.h"
#include "Core/data/records/Books.h"
#include "Core/ui/FeatureStore.h"
#include "Core/ui/books/BooksKit.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <optional>

// What the books pages share: the chosen books year, read by the home page, the
// lists and the ledger (never stored; 0: none chosen, the server answers for its
// default year); the books' writes, which end after the page that asked for them
// went (a journal entry posted or reversed, bank lines booked or taken out, an
// account added, a year closed, the books started); and the printable PDFs of the
// books. Main thread only.
//
// Each write runs in the store's tasks to its end, says its outcome by a toast where the
// page has no place for it, and then calls `done` on the main thread; `done` may
// find its page gone and guards what it touches. A failure becomes text through
// userMessage(); a cancelled write or a declined prompt says nothing.
//
//   BooksStore &books = AppStores::of(app).feature<BooksStore>();
//   connect(&books, &BooksStore::yearChanged, this, [this] { load(); });
//   books.reverse(id, [self = QPointer(this)](bool ok) { if (self) self->corrected(ok); });
class BooksStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit BooksStore(AppModel &app);

    qint64 year() const { return chosen; }
    // Stores the year when it differs, telling the pages.
    void setYear(qint64 year);

    // Forgets the year chosen: another business's books begin at its own default.
    // The writes under way end as they are.
    void forget() override;

    // Starts the books on 1 January of `year` with opening lines (bookOpeningRequest),
    // through the step-up prompts; or saves corrected opening lines of running
    // books. Success toasts "הנהלת החשבונות פועלת" or "יתרות הפתיחה נשמרו" before
    // done(true); a failure toasts its message, a declined prompt says nothing.
    void start(qint64 year, QList<QMap<QString, QString>> lines, std::function<void(bool ok)> done);
    void saveOpening(QList<QMap<QString, QString>> lines, std::function<void(bool ok)> done);

    // Closes the year (a prompt may be asked first); done gets the next year's
    // opening balances, none on failure.
    void closeYear(qint64 year, std::function<void(std::optional<BookClosed> closed)> done);

    // Reverses an entry by a new entry of the same date.
    void reverse(QString id, std::function<void(bool ok)> done);

    // Takes bank lines out of the books, or cuts their link to an entry
    // (removing: the entry books one bank line alone), one after another; the
    // first failure ends the run. changed: any line was handled.
    void unbook(QStringList ids, bool removing, std::function<void(bool changed)> done);

    // A post whose answer was lost and whose entry the journal read after it could
    // not tell: the post to look for before the next one is sent.
    struct Unsure
    {
        JObj body;
    };

    // What a post came to: the entry made, or the failure's words (the server's as
    // it sent them, or what became of a lost answer; none for a cancellation).
    struct Posted
    {
        std::optional<QString> id;
        std::optional<QString> failure;
        // The post's answer was lost and the journal read after it gave no answer
        // either: the entry may have been made. Handed to the next post, which
        // reads the journal for it before it sends anything.
        std::optional<Unsure> unsure;
    };

    // Posts a manual entry from lines that passed bookEntryRefusal(); done gets
    // what it came to, its words toasted as well. An entry cannot be changed once
    // made, only reversed, so a post whose answer was lost is looked for in the
    // journal at once: found (its date, details, reference and lines), the post
    // ends as made with that entry, and a corrected form is never a second entry;
    // not found, the form stays for another press (the same values go under the
    // same key); when that read fails too, `unsure` is the post to look for first
    // when pressed again. `checking` hears the words said while the journal is
    // read after a lost answer (that it may have been recorded, and is checked).
    void post(QString date, QString details, QString ref, QList<BookLine> lines, std::optional<Unsure> unsure,
              std::function<void(Posted posted)> done, std::function<void(const QString &said)> checking = {});

    // Books a bank line to an account, or into an entry already posted.
    void bookBankLine(QString lineId, QString accountId, QString entryId, std::function<void(bool ok)> done);

    // Adds an account (code and name trimmed, the section as typed); done gets its
    // id, none on failure.
    void addAccount(QString code, QString name, QString kind, QString section,
                    std::function<void(std::optional<QString> id)> done);

    // The books' printable PDFs: the trial balance, the journal, the ledger of one
    // account (or of all). done gets the file (none: the server has none) or the
    // failure's text; nothing at all for a cancelled fetch.
    enum class Pdf { trial, journal, ledger };
    void pdf(Pdf which, qint64 year, QString account,
             std::function<void(std::optional<HttpFile> file, std::optional<QString> failure)> done);

Q_SIGNALS:
    void yearChanged(qint64 year);

private:
    qint64 chosen = 0;
    // The manual entry of the journal that is `body` posted, newest first; none
    // when the journal holds none, and a failure when it could not be read.
    Task<std::optional<BookEntryRow>> entryMadeBy(JObj body);
    // year 0: the corrected opening of running books.
    void opening(qint64 year, QList<QMap<QString, QString>> lines, std::function<void(bool ok)> done);
};
