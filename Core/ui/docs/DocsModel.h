#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

class AppModel;
class DocsListIndex;

// The business's documents for a screen that lists them (the documents list,
// open charges, the alerts panel, the menu-bar panel): one model per screen,
// on the main thread. It draws at once from the transport's remembered first
// page, loads the first page, pages further back on request and, while the
// server holds older documents, sends each new search text to the server and
// keeps what it finds. Filtering and search over `shown` are DocsListLogic's.
//
//   DocsModel docs(app);              // docs() from the cache, when it holds the page
//   docs.load();                      // the first page
//   docs.loadOlder();                 // the next older page, while more()
//   docs.searchServer(text);          // 0.4 s later, once per text, while more()
//
// Every observed field signals only when its value changes. Only the latest
// load()'s answer or failure is applied: an earlier load that ends later is
// dropped. A load() asked for while a large remembered page is still decoded
// in the pool is sent a turn of the event loop after that page is shown, so
// that neither the two decodings nor the page's first paint and the fresh
// page's transfer share the processor. Pages let go are freed in the pool. Retiring the model
// (ModelPtr) cancels its tasks.
class DocsModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int SEARCH_DELAY_MS = 400;

    explicit DocsModel(AppModel &app, QObject *parent = nullptr);
    ~DocsModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    // ---- Observed fields ----
    const std::optional<QList<Doc>> &docs() const { return docs_; } // the first page
    const std::optional<QString> &error() const { return error_; }  // last first-page failure
    const QList<Doc> &older() const { return older_; } // paged back and found by search, in arrival order
    bool more() const { return more_; }                // the server holds older documents
    bool loadingOlder() const { return loadingOlder_; }

    // The first page followed by the older documents it does not hold, each
    // document once; nothing while the first page is unknown.
    std::optional<QList<Doc>> shown() const;

    // The list's index of the first page (Core/ui/docs/DocsListIndex.h), made
    // where the page was decoded, handed over once to the screen that lists
    // exactly `list`: nothing when `list` is not that very page (older ones
    // merged into it, a page that replaced it) or it was taken already.
    std::shared_ptr<DocsListIndex> takeIndex(const QList<Doc> &list);

    // Every search text already sent to the server (trimmed).
    const QSet<QString> &asked() const { return asked_; }

    void load();
    void loadOlder();
    void searchServer(const QString &query);

Q_SIGNALS:
    void docsChanged();
    void errorChanged();
    void olderChanged();
    void moreChanged();
    void loadingOlderChanged();

private:
    void setDocs(std::optional<QList<Doc>> value, std::shared_ptr<DocsListIndex> index = nullptr);
    void setError(std::optional<QString> value);
    void setOlder(QList<Doc> value);
    void setMore(bool value);
    void setLoadingOlder(bool value);

    AppModel &app;
    std::optional<QList<Doc>> docs_;
    std::shared_ptr<DocsListIndex> index_; // made from docs_ when it was set, until taken
    std::optional<QString> error_;
    QList<Doc> older_;
    bool more_ = false;
    bool loadingOlder_ = false;
    QSet<QString> asked_;
    QString next_;      // the cursor of the next older page
    quint64 loads = 0;  // the number of the latest load()
    bool recalling = false;       // the remembered page is being decoded in the pool
    bool loadAfterRecall = false; // a load() waits for it
    TaskScope tasks;    // last: closed first
};
