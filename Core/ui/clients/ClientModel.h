#pragma once

#include "Core/TaskScope.h"
#include "Core/Text.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class AppModel;

// The state behind the page of one client: the client record, the client's
// documents, the last load failure, and the autosave of the client's internal
// notes. The page makes one per client screen, calls load() when it is shown (and
// after its own changes), editNotes() on every change of the notes text and
// flushNotes() when it goes away.
//
// It starts from the API client's caches (the client from the cached client list,
// the documents from the recent answers), so a page opened from a list draws at
// once, or, for a list of thousands, once it is decoded off the main thread;
// load() then replaces them, and a cached value never replaces what it set.
// `client` is never set back to nothing and `docs` only by a successful answer,
// so a failed refresh keeps the last good data beside `error`.
//
// Notes: each edit shows the edited record at once and restarts a 700 ms wait
// (Clock::current()); the save goes out after the last change, trimmed, or at once
// on flushNotes(). Saves run on their own, past the page's life, and one after
// another: a text sent while a save is in flight waits for it and only the newest
// waiting text is sent, so an older text never lands after a newer one.
//
// The page's bulk actions run here too, tied to the page: one receipt over picked
// invoices and one credit invoice (each a draft that opens in the editor:
// draftMade), and the PDFs of picked documents fetched one after another for the
// page to save (saving: the one at hand and how many). Their failures show as
// toasts through userMessage().
//
// Main thread only; setters signal only real changes.
class ClientModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int NOTES_WAIT_MS = 700;
    // The notes keep their first 10,000 characters (grapheme clusters): a longer
    // text, typed or pasted, is cut as it comes.
    static constexpr qsizetype MAX_NOTES = 10000;
    static QString notesCut(const QString &text) { return cutGraphemes(text, MAX_NOTES); }

    ClientModel(AppModel &app, QString id, QObject *parent = nullptr);
    ~ClientModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    const QString &id() const { return id_; }
    const std::optional<Client> &client() const { return client_; }
    const std::optional<QList<Doc>> &docs() const { return docs_; }
    const std::optional<QString> &error() const { return error_; }
    // "שומר…" while a save is due, "נשמר" after one; nothing otherwise.
    const std::optional<QString> &notesNote() const { return notesNote_; }
    // Text typed and not yet sent.
    const std::optional<QString> &notesPending() const { return notesPending_; }

    bool receipting() const { return receipting_; }
    bool crediting() const { return crediting_; }
    // The document being fetched and how many are, while a download runs.
    const std::optional<std::pair<int, int>> &saving() const { return saving_; }

    // Refreshes the client and its documents; returns at once.
    void load();
    // The text cut to MAX_NOTES.
    void editNotes(const QString &text);
    void flushNotes();

    // A receipt draft paying the invoices (their client's last payment method, else
    // a transfer); one at a time.
    void receiptFor(QList<Doc> docs);
    // A credit invoice draft of the documents; one at a time.
    void creditFor(QList<Doc> docs);
    // Fetches each document's PDF and hands it to `save` under a name not used
    // before in the run (false: not saved); the toast counts what was saved.
    using SaveFile = std::function<bool(const QByteArray &bytes, const QString &name)>;
    void download(QList<Doc> docs, SaveFile save);

Q_SIGNALS:
    void clientChanged();
    void docsChanged();
    void errorChanged();
    void notesNoteChanged();
    void notesPendingChanged();
    void receiptingChanged();
    void creditingChanged();
    void savingChanged();
    // A draft the page opens in the editor.
    void draftMade(const QString &id);

private:
    struct NotesLine; // the saves in flight and the text waiting behind them

    Task<void> refresh();
    void setClient(std::optional<Client> value);
    void setDocs(std::optional<QList<Doc>> value);
    void setError(std::optional<QString> value);
    void setNotesNote(std::optional<QString> value);
    void setNotesPending(std::optional<QString> value);
    void setReceipting(bool value);
    void setCrediting(bool value);
    void setSaving(std::optional<std::pair<int, int>> value);
    Task<void> receiptTask(QList<Doc> docs);
    Task<void> creditTask(QList<Doc> docs);
    // Awaits a draft being made: the page is told (draftMade) unless it went; a
    // failure shows as a toast and the picks stay.
    Task<void> madeDraft(Task<QString> making);
    Task<void> downloadTask(QList<Doc> docs, SaveFile save);

    AppModel &app;
    const QString id_;
    std::optional<Client> client_;
    std::optional<QList<Doc>> docs_;
    std::optional<QString> error_;
    std::optional<QString> notesNote_;
    std::optional<QString> notesPending_;
    bool receipting_ = false;
    bool crediting_ = false;
    std::optional<std::pair<int, int>> saving_;
    std::shared_ptr<NotesLine> notes;
    TaskScope tasks; // the loads and the notes timer ("notes")
};
