#pragma once

#include "Core/Decimal.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Doc.h"
#include "Core/ui/docs/DocsListIndex.h"
#include "Desktop/Desk/MDeskPage.h"
#include "Desktop/Screens/RowAct.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

class AppModel;
struct DocRow;
class DocsModel;
class MAmountFilter;
class MDeskFilter;
class MDeskSmallBtn;
class MDeskTable;
class MScreen;
class MText;

// The income documents list, or the drafts list: the business's documents in a
// sortable desk table grouped by month, under a filter bar (search, period, type,
// status, payment method, amount, CSV export) and beside a side panel that
// follows the picks (a summary, one document's card with its links, or the bulk
// actions). The view state (filters, picks, running actions) lives as long as
// the screen and is never saved; the documents come from a DocsModel made for
// the screen.
//
// Actions on picks: one receipt draft over several open invoices, linking (the
// link sheet), saving the PDFs into a folder, CSV export, opening, a quick look
// and the row menu. One receipt run and one bulk download run at a time: a
// second press while one runs does nothing. Runs started here belong to the
// documents' store (DocsStore): they finish when the screen has gone (their toasts
// still show; their writes announce themselves), and end with the business.
class MDocsList : public MDeskPage
{
    Q_OBJECT

public:
    MDocsList(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MDocsList() override;

    bool drafts() const { return draftsOnly; }
    DocsModel &model() const { return *m; }

    // ---- Filter state (the search text: query()) ----
    void setPeriod(const QString &key);
    QString period() const { return periodKey; }
    void setTypes(const QSet<QString> &types);
    QSet<QString> types() const { return typeKeys; }
    void setStatuses(const QSet<QString> &statuses);
    QSet<QString> statuses() const { return statusKeys; }
    void setMethod(const QString &key);
    QString method() const { return methodKey; }
    void setAmounts(const QString &minAmount, const QString &maxAmount);
    QString minAmount() const { return minText; }
    QString maxAmount() const { return maxText; }

    bool saving() const { return savingNow; }
    bool receipting() const { return receiptNow; }
    std::optional<QStringList> linking() const { return linkIds; }
    bool unlinking() const { return unlinkNow; }

    // The model's documents for this screen, then, worked out afresh, those
    // passing the filters and the picked ones among them (in row order).
    const QList<Doc> &list() const;
    QList<Doc> rows() const;
    QList<Doc> picked() const;

    // "מוצגים {0}  ·  ..." for the rows and the picked documents.
    static QString statusLine(const QList<Doc> &rows, const QList<Doc> &picked);
    static QString statusLine(int rows, const QList<Doc> &picked, const Decimal &rowsSum);
    // The documents' shown totals in shekels, each foreign one at its own rate.
    static QString sumText(const QList<Doc> &docs);
    static Decimal sumIls(const QList<Doc> &docs);

    // ---- Actions ----
    // The toolbar's actions for the picked documents.
    RowActs barActs(const QList<Doc> &picked);
    // One receipt over the picked invoices, or the link action, when offered.
    std::optional<RowAct> receiptAct(const QList<Doc> &picked);
    std::optional<RowAct> linkAct(const QList<Doc> &picked);
    // Asks for a folder and saves the issued and cancelled documents' PDFs there.
    void downloadPicked(const QList<Doc> &picked);
    void downloadInto(const QString &folder, const QList<Doc> &chosen);
    // Asks where to save the CSV of the documents (the picked ones among them, when any is picked).
    void exportCsv(const QList<Doc> &docs);
    void open(const Doc &doc, bool newTab);
    void peek(const Doc &doc);
    RowActs menu(const QList<Doc> &docs);
    // Undoes the manual link between the document and another.
    void unlink(const Doc &doc, const QString &other);

    // ---- Parts, for the window and tests ----
    QWidget *panelContent() const { return panelBody; }
    QWidget *linkSheet() const { return sheet; }
    MAmountFilter *amountChip() const { return amountFilter; }
    MDeskFilter *periodChip() const { return periodFilter; }
    MDeskFilter *typeChip() const { return typeFilter; }
    MDeskFilter *statusChip() const { return statusFilter; }
    MDeskFilter *methodChip() const { return methodFilter; }
    MDeskSmallBtn *exportButton() const { return exportWide; }
    // Whether the list shown has its search's texts made (in the pool or by a search).
    bool searchPrepared() const { return listedValid && listed.textsMade(); }

Q_SIGNALS:
    void statusTextChanged();
    void stateChanged(); // after every redraw

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void redraw() override;
    // The positions in list() of the documents passing the filters, in order.
    QList<qsizetype> passing() const;
    // Makes the list's kept texts and today's status keys in the thread pool,
    // handed to the list when ready if it is still the one they were made from.
    void prepareApart();
    void queryChanged() override;
    void buildBar();
    void refreshBar(int shown, int total);
    void fitExport();
    // The rows' figures: their shown amounts in shekels, and those left open
    // (counted as home and the open charges page count them: late documents are
    // open too).
    void refreshPanel(const QList<Doc> &picked, const QList<DocRow> &rows, const DocsListIndex::Sums &figures);
    void fitPanel();
    QWidget *panelNone(const QList<DocRow> &rows, const DocsListIndex::Sums &figures);
    QWidget *panelMany(const QList<Doc> &picked);
    QWidget *panelOne(const Doc &doc);
    QWidget *linkRow(const Doc &doc, const DocLink &link);
    void showLinkSheet();
    MDeskTable *makeTable();
    void runReceipt(QList<Doc> ordered);
    bool may(const QString &permission) const;

    AppModel &app;
    bool draftsOnly;
    ModelPtr<DocsModel> m;
    QWidget *searchBox = nullptr;
    MDeskFilter *periodFilter = nullptr;
    MDeskFilter *typeFilter = nullptr;
    MDeskFilter *statusFilter = nullptr;
    MDeskFilter *methodFilter = nullptr;
    MAmountFilter *amountFilter = nullptr;
    MText *counter = nullptr;
    MDeskSmallBtn *exportWide = nullptr;
    MDeskSmallBtn *exportNarrow = nullptr;
    QWidget *panelBody = nullptr;
    QPointer<QWidget> sheet;

    QString periodKey;
    QSet<QString> typeKeys;
    QSet<QString> statusKeys;
    QString methodKey;
    QString minText;
    QString maxText;
    bool savingNow = false;
    bool receiptNow = false;
    std::optional<QStringList> linkIds;
    bool unlinkNow = false;
    qint64 changesSeen = 0; // changes of the documents announced while shown
    bool redrawing = false;
    // The model's documents for this screen with what the filter reads of each,
    // worked out again when the model changes; the table's rows point into it.
    mutable DocsListIndex listed;
    mutable bool listedValid = false;
    TaskScope tasks; // last: closed first
};
