#pragma once

#include "Core/TaskScope.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/records/Client.h"
#include "Core/data/records/Doc.h"
#include "Core/data/records/Item.h"
#include "Core/ui/docs/DocsListLogic.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class AppModel;

// The lists the global search matches over, for one search view (the search page
// or a drop-down under the top bar's field): the business's clients, its documents
// and, for the page, its items. A list is absent until it is known.
//
//   FoundModel found(app, false);   // the drop-downs
//   found.open();                   // lists from the remembered answers, then those missing
//   found.find(typed);              // older documents the server finds, 0.4 s later
//
//   FoundModel page(app, true);     // the search page
//   page.load(q);                   // all three lists afresh, then the server's search
//
// The first page of documents is all the client holds; while the server has older
// ones, a query of two characters or more is also sent to the server's document
// search (once per text), and what it finds joins docs() after the first page. A
// failure other than cancellation leaves its list as it was and puts its message in
// `error`; a newer load clears it. Only the newest load applies its answers.
//
// shownClients() and shownDocs() answer a keystroke from the lists' searched
// texts kept in the compared form: a text is made the first time a search
// reaches its record and is dropped with the list it was made from, and a
// search stops at the hits it is to show. Main thread only; held through ModelPtr.
class FoundModel : public QObject
{
    Q_OBJECT

public:
    static constexpr int FIND_DELAY_MS = 400;

    FoundModel(AppModel &app, bool withItems, QObject *parent = nullptr);
    ~FoundModel() override;
    TaskScope &taskScope() { return tasks; }

    const std::optional<QList<Client>> &clients() const { return clients_; }
    // The first page followed by the older documents the server found, each once.
    const std::optional<QList<Doc>> &docs() const { return docs_; }
    const std::optional<QList<Item>> &items() const { return items_; }
    const std::optional<QString> &error() const { return error_; }
    // The server holds documents older than the first page.
    bool more() const { return more_; }
    bool loading() const { return loading_; }

    // What SearchLogic::clients and SearchLogic::docs give over clients() and
    // docs() (nothing while the list is absent).
    QList<Client> shownClients(const QString &query, qsizetype limit) const;
    QList<Doc> shownDocs(const QString &query, qsizetype limit) const;

    // Takes the lists from the remembered answers (no request): small ones before
    // this returns, large ones once decoded in the pool; then reads those still
    // absent (also those that came back empty, when refetchEmpty).
    void open(bool refetchEmpty);
    // Reads every list afresh, then asks the server's search for the query.
    void load(const QString &query);
    // Asks the server's document search for the query while it holds older
    // documents: after FIND_DELAY_MS when delayed, once per trimmed text.
    void find(const QString &query, bool delayed = true);

Q_SIGNALS:
    void listsChanged();
    void errorChanged();
    void loadingChanged();

private:
    Task<void> openTask(bool refetchEmpty, qint64 mine);
    Task<void> loadTask(QString query, qint64 mine);
    Task<void> findTask(QString text, bool delayed);
    void setError(std::optional<QString> value);
    void setLoading(bool value);
    void fail(std::exception_ptr failure, qint64 mine);
    // Makes docs() again from the first page and the older documents.
    void mergeDocs();

    // Texts kept for the first records of one list, by position, grown as far as
    // a search reads. `of` shares the list they were made from, so a list
    // assigned since has other data and they are made anew for it.
    template<class Record, class Texts>
    struct Kept
    {
        QList<Record> of;
        QList<Texts> texts;
        void follow(const QList<Record> &list);
    };

    AppModel &app;
    const bool withItems;
    std::optional<QList<Client>> clients_;
    std::optional<QList<Doc>> first_;
    QList<Doc> older_;
    std::optional<QList<Doc>> docs_;
    mutable Kept<Client, ClientTexts> clientTexts;
    mutable Kept<Doc, DocSearch::Kept> docTexts;
    std::optional<QList<Item>> items_;
    std::optional<QString> error_;
    bool more_ = false;
    bool loading_ = false;
    QSet<QString> asked;
    qint64 gen = 0;
    TaskScope tasks;
};
