#pragma once

#include "Desktop/Screens/RowAct.h"

#include <QSet>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MDeskList;
class MDeskSearch;
class MDeskSmallBtn;
class MDeskTable;
class MRouter;
class MText;

// What every list screen (clients, documents, items, receipts, …) is made of: the
// desk frame filling the page (the bar over the table area, the side panel beside
// it), the screen's title for its tab, the bar's usual controls, the table area's
// states, the page's selection and the texts it publishes for its tab. A page
// builds its bar in its constructor and works out what it shows in redraw(),
// which calls the pieces below:
//
//     MSuppliers::MSuppliers(AppModel &app, MRouter &router, QWidget *parent)
//         : MDeskPage(router, QStringLiteral("ספקים"), parent), app(app)
//     {
//         addNote(QStringLiteral("הספקים מההוצאות שנרשמו"));
//         redraw();
//     }
//
//     void MSuppliers::redraw()
//     {
//         if (!list)
//             return failure ? showError(*failure) : showLoading();
//         if (list->isEmpty())
//             showEmpty(QStringLiteral("עוד אין ספקים"));
//         else {
//             MDeskTable *t = tableFor([this] { return makeTable(); });
//             t->setRows(rows);
//             t->setSel(sel());
//         }
//         if (panelChanged(key))
//             …                                   // refill frame()->panel()
//         publish(sub, std::nullopt, acts, ids.join(u','));
//     }
//
// The selection is a set of row ids the page owns: setSel() hands it to the table
// and redraws; the table's own picks come back through setSel(). Rows read again
// keep the picks whose ids remain (a page leaves out the others where it reads
// them). A page that reads its rows once says when with readOnce(): when it first
// comes on screen, or as soon as it is built. The page stops hearing its children
// as it goes, before they go: a read that ends while they go never reaches a page
// half gone. (A model held through ModelPtr the page disconnects itself.)
class MDeskPage : public QWidget
{
    Q_OBJECT

public:
    // When a page reads its rows, once.
    enum class FirstRead {
        shown, // when the page first comes on screen
        built, // as soon as the event loop turns after the page is made
    };

    MDeskPage(MRouter &router, const QString &title, QWidget *parent = nullptr);
    ~MDeskPage() override;

    MDeskList *frame() const { return desk; }
    // The table area now: the desk table, the empty line, the error box or the
    // loading view.
    QWidget *content() const;

    QSet<QString> sel() const { return picks; }
    void setSel(const QSet<QString> &sel);
    // The text of the bar's search field (addSearch).
    QString query() const { return search; }
    void setQuery(const QString &query);

    // What the page last published for its tab, and the bar's count ("shown/all").
    QString subText() const { return sub; }
    QString statusText() const { return status; }
    QString countText() const;

protected:
    // Works out what the page shows from its state; called on every change.
    virtual void redraw() = 0;
    // The search text changed; redraw() follows.
    virtual void queryChanged() {}

    void showEvent(QShowEvent *event) override;

    MRouter &router;

    // ---- The bar, from its leading end ----
    // A muted line saying what the list holds, and the stretch after it.
    MText *addNote(const QString &text);
    // The search field, bound to query().
    MDeskSearch *addSearch(const QString &hint);
    void addStretch();
    // The count of shown rows against all of them, set with setCount().
    MText *addCount();
    void setCount(qsizetype shown, qsizetype all);
    // The blue button that makes a new record.
    MDeskSmallBtn *addNewButton(const QString &title, const QString &objectName, std::function<void()> action);
    // The export of the list to a spreadsheet file.
    MDeskSmallBtn *addCsvButton(std::function<void()> action);

    // ---- Reading ----
    // Runs `read` once, at that moment.
    void readOnce(FirstRead when, std::function<void()> read);

    // ---- The table area ----
    void showLoading();
    // The error box, with a retry button when a retry is given.
    void showError(const QString &message, std::function<void()> retry = {});
    void showEmpty(const QString &text);
    // Any other view in place of the table.
    void showOther(QWidget *view);
    // A desk table that hands its picks to setSel(), named by the page's title for a
    // reader; the page gives it its columns and the rest of its set-up (opening,
    // menu, groups).
    MDeskTable *newTable(const QString &name);
    // The table in place for new rows: the one showing, else the one `make` returns
    // (newTable() and the page's set-up), put in place. The page then gives it its
    // rows and, after them, its picks.
    MDeskTable *tableFor(const std::function<MDeskTable *()> &make);
    // The table shown now, or null.
    MDeskTable *table() const { return shownTable; }

    // ---- The side panel ----
    // Whether the panel must be filled again: true once for each new key (what the
    // panel shows, the language included), false while the key stays the same.
    bool panelChanged(const QString &key);
    // The next panelChanged() is true whatever its key.
    void forgetPanel() { panelKey.clear(); }

    // ---- For the tab ----
    // Publishes the subtitle and the status line (none: no entry), kept for
    // subText() and statusText(), and the actions under their key (DeskInfo).
    void publish(const std::optional<QString> &subtitle, const std::optional<QString> &statusLine,
                 const std::optional<RowActs> &acts, const QString &key);

    QString sub;
    QString status;

private:
    void dropTable();

    MDeskList *desk;
    QString pageTitle; // the Hebrew source of the screen's title
    MDeskSearch *searchBox = nullptr;
    MText *count = nullptr;
    MDeskTable *shownTable = nullptr;
    QSet<QString> picks;
    QString search;
    QString panelKey;
    std::function<void()> firstShow;
};
