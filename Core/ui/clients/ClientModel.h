#pragma once

#include "Core/TaskScope.h"
#include "Core/Text.h"
#include "Core/data/models/Client.h"
#include "Core/data/models/Doc.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

class AppModel;

// The state behind the page of one client: the client record, the client's
// documents, the last load failure, and the autosave of the client's internal
// notes. The page makes one per client screen, calls load() when it is shown (and
// after its own changes), editNotes() on every change of the notes text and
// flushNotes() when it goes away.
//
// It starts from the API client's caches (the client from the cached client list,
// the documents from a peek), so a page opened from a list draws at once; load()
// then replaces them. `client` is never set back to nothing and `docs` only by a
// successful answer, so a failed refresh keeps the last good data beside `error`.
//
// Notes: each edit shows the edited record at once and restarts a 700 ms wait
// (Clock::current()); the save goes out after the last change, trimmed, or at once
// on flushNotes(). Saves run on their own, past the page's life, and one after
// another: a text sent while a save is in flight waits for it and only the newest
// waiting text is sent, so an older text never lands after a newer one.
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

    // Refreshes the client and its documents; returns at once.
    void load();
    // The text cut to MAX_NOTES.
    void editNotes(const QString &text);
    void flushNotes();

Q_SIGNALS:
    void clientChanged();
    void docsChanged();
    void errorChanged();
    void notesNoteChanged();
    void notesPendingChanged();

private:
    struct NotesLine; // the saves in flight and the text waiting behind them

    Task<void> refresh();
    void setClient(std::optional<Client> value);
    void setDocs(std::optional<QList<Doc>> value);
    void setError(std::optional<QString> value);
    void setNotesNote(std::optional<QString> value);
    void setNotesPending(std::optional<QString> value);

    AppModel &app;
    const QString id_;
    std::optional<Client> client_;
    std::optional<QList<Doc>> docs_;
    std::optional<QString> error_;
    std::optional<QString> notesNote_;
    std::optional<QString> notesPending_;
    std::shared_ptr<NotesLine> notes;
    TaskScope tasks; // the loads and the notes timer ("notes")
};
