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

    // The first page of the business's documents from the recent answers, when
    // there is one; nothing is read.
    static std::optional<QList<Doc>> recent(AppModel &app);

Q_SIGNALS:
    void figuresChanged();

private:
    Task<void> readAll();
    void append(const QList<Doc> &page);

    AppModel &app;
    QList<Doc> docs_;
    ClientStats stats_;
    bool complete_ = false;
    bool started_ = false;
    bool failed_ = false;
    TaskScope tasks; // last: closed first
};
