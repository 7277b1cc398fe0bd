#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/bank/BankRules.h"
#include "Desktop/Bank/BankLayers.h"
#include "Desktop/Bank/BankTxWindow.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
class BankModel;
class MBankTable;
class MDeskList;
class MDeskSearch;
class MDeskSmallBtn;
class MRouter;
QT_BEGIN_NAMESPACE
class QBoxLayout;
class QMenu;
class QUrl;
QT_END_NAMESPACE

// The business's bank transactions: the saved filters (search, period, accounts,
// status, class, direction) over a day-grouped table of pages of 50, the side
// panel with the picked transaction or the accounts, the CSV of the filtered
// list, and the windows laid over the page: one transaction with its matches,
// the expense editor, the new document and the backup import. Backup archives
// dropped on the page are handed to the import. The filters are saved at every
// change; the list is asked for again 300 ms after the last one.
class MBank : public QWidget
{
    Q_OBJECT

public:
    MBank(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MBank() override;

    BankModel &model() const { return *m; }
    const BankFilters &filters() const { return f; }
    void setFilters(BankFilters value);
    std::optional<QString> sel() const { return selId; }
    void setSel(const std::optional<QString> &id);
    std::optional<QString> openId() const { return openTx; }
    void setOpen(const std::optional<QString> &id);
    bool csvBusy() const;
    bool rangeOpen() const { return popover != nullptr; }
    bool backupOpen() const { return backup; }
    const std::optional<BankLayers::Making> &making() const { return makingReq; }
    const std::optional<BankTx> &expTx() const { return expenseTx; }
    QMap<QString, QString> names() const;
    // The layers above the page while they show: the expense sheet and the new-document window.
    QObject *expenseSheet() const { return expenseLayer; }
    QWidget *docWindow() const { return docLayer; }

    // The display name of an account, and the account of a transaction.
    QString name(const CashAccount &account) const;
    std::optional<CashAccount> account(const BankTx &tx) const;

    // Parts, for the window shell and tests.
    MDeskList *frame() const { return desk; }
    MBankTable *table() const { return tbl; }
    MDeskSearch *search() const { return searchBox; }
    MDeskSmallBtn *exportButton() const { return csvBtn; }
    QWidget *body() const { return current; }
    BankTxWindow *txWindow() const { return window; }
    QWidget *footerView() const { return footer; }
    // The filter buttons of the bar by their menu key ("date", "src", "status", "cls", "type").
    QWidget *filterButton(const QString &key) const;
    // The popover of the period and the menu of a multi-select, as a click opens them.
    QWidget *openRange();
    QWidget *rangePopover() const { return popover; }
    void closeRange();
    QMenu *mselMenu(const QString &key);
    // A click on a period row, and "איפוס".
    void pickPeriod(const QString &key);
    void resetPeriod();
    void setCustom(const QString &which, const LocalDate &day);
    void exportCsv();
    void unlink(const BankTx &tx);
    // Files dropped on the page (as their locations).
    bool dropUrls(const QList<QUrl> &urls);
    QString subText() const { return sub; }
    std::optional<QString> statusText() const { return status; }

    // Answers the two-button question before an unlink at once (true for "ניתוק")
    // when a test sets it, under the box's rule (MConfirm::answerBy); the question
    // box otherwise.
    static std::function<bool(QWidget *parent, const QString &text)> &confirmHook();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Mode { none, denied, empty, desk, loading, failed };
    bool can(const char *key) const;
    CashFilter derived() const;
    void applyDerived();
    void runLoad();
    void runFilter();
    void redraw();
    void redrawBar();
    void redrawTable();
    void redrawPanel();
    void redrawFooter();
    void publish();
    void rowsChanged();
    void buildDesk();
    void msel(QBoxLayout *row, const QString &key, const QString &title, const BankOptions &options);
    void editList(const QString &key, std::function<QStringList(QStringList)> change);
    QStringList &list(const QString &key);
    BankOptions accountOptions() const;
    QWidget *accountCard(const CashAccount &a);
    void showTxWindow();
    void showLayers();
    void footerShown();
    static Task<void> loadTask(QPointer<MBank> self);
    static Task<void> filterTask(QPointer<MBank> self);

    AppModel &app;
    MRouter &router;
    ModelPtr<BankModel> m;
    BankFilters f;
    std::optional<QString> selId;
    std::optional<QString> openTx;
    std::optional<BankTx> expenseTx;
    std::optional<BankLayers::Making> makingReq;
    bool backup = false;
    bool dropping = false;
    bool tookFind = false;
    bool shown = false;
    Mode mode = Mode::none;
    QStringList lastIds;
    QString panelKey;
    QString sub;
    std::optional<QString> status;
    QWidget *current = nullptr;
    MDeskList *desk = nullptr;
    MDeskSearch *searchBox = nullptr;
    QWidget *filtersRow = nullptr;
    MDeskSmallBtn *csvBtn = nullptr;
    MBankTable *tbl = nullptr;
    QWidget *footer = nullptr;
    QPointer<QWidget> popover;
    QPointer<BankTxWindow> window;
    QPointer<QObject> expenseLayer; // the expense sheet
    QPointer<QWidget> docLayer;
    QPointer<QWidget> backupLayer;
    QWidget *dropRing = nullptr;
    qint64 rowsGen = 0;
    QMap<QString, QWidget *> filterBtns;
    TaskScope tasks;
};
