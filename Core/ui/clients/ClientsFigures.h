#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/clients/ClientsListLogic.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The clients list's figures over all of the business's documents. load() reads
// the first page (the list shows at once), then the older pages one after another
// in the background with a cursor of its own, so the documents list's paging is
// never moved; the figures grow as each page arrives and `complete` turns true
// once the last page is in or a read failed. A failure of the first page leaves
// the figures empty and complete; no message. Reads run once per model.
//
//   ClientsFigures figures(app);
//   figures.load();                      // figuresChanged() per page
//   figures.stats().balanceOf(clientId); // 0 until its documents arrive
//
// Main thread only; retiring the model (ModelPtr) cancels its reads.
class ClientsFigures : public QObject
{
    Q_OBJECT

public:
    explicit ClientsFigures(AppModel &app, QObject *parent = nullptr);
    ~ClientsFigures() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    const ClientStats &stats() const { return stats_; }
    const QList<Doc> &docs() const { return docs_; }
    // Every page has been read (or reading stopped on a failure).
    bool complete() const { return complete_; }
    bool started() const { return started_; }
    // The first page could not be read (the figures are empty and complete).
    bool failed() const { return failed_; }

    void load();

    // Takes the first page of the business's documents from the recent answers
    // into `recent`, for a drawing before load()'s first page comes; nothing is
    // read. A small page is there before this returns; a large one is parsed and
    // decoded in the thread pool and announced by recentChanged(), unless
    // load()'s first page came (or failed) first. Not part of the figures.
    void recall();
    const std::optional<QList<Doc>> &recent() const { return recent_; }

Q_SIGNALS:
    void figuresChanged();
    void recentChanged();

private:
    Task<void> readAll();
    void append(const QList<Doc> &page);

    AppModel &app;
    QList<Doc> docs_;
    ClientStats stats_;
    bool complete_ = false;
    bool started_ = false;
    bool failed_ = false;
    bool firstCame_ = false; // load()'s first page was answered or refused
    std::optional<QList<Doc>> recent_;
    TaskScope tasks; // last: closed first
};
