#pragma once

#include "Core/LocalDate.h"
#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Expense.h"
#include "Core/data/records/Intake.h"
#include "Core/data/records/ReceiptRead.h"
#include "Core/ui/expenses/ExpenseSheetLogic.h"
#include "Desktop/Desk/DeskCol.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class AppModel;
class PhotoMenu;
class ExpManyPhotosSheet;
class ExpPagesJob;
class ExpPagesSheet;
class ExpensesModel;
class ExpUploadsModel;
class MDeskList;
class MDeskSmallBtn;
class MDeskTable;
class MExpenseSheet;
class MRouter;
class MScreen;
class MText;

using ExpenseRow = Expense; // an expense is its own row: it has an id

// The expenses page: the expenses of a month, or of a year reduced to one state,
// with the server's totals, the allocation-number notice, the mail tile, the
// table and the side panel; new expenses come in from dropped or picked files
// and the phone camera, and one sheet creates or edits an expense.
//
// Other screens ask for a period by setting openMonth or openYear and going to the
// expenses screen; the page takes the request when it is next shown. Main thread.
class MExpenses : public QWidget
{
    Q_OBJECT

public:
    using File = std::pair<QByteArray, QString>; // bytes and file name

    MExpenses(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MExpenses() override;

    static std::optional<YearMonth> openMonth;
    static std::optional<ExpYearView> openYear;

    // How files are read for upload (the intake layer's, unless a test replaces
    // them). They run in the thread pool: each must be safe on any thread.
    struct Hooks
    {
        // Bytes ready for upload and whether they were converted; throws the refusal of a file it cannot take.
        std::function<std::pair<QByteArray, bool>(const QUrl &)> load;
        // The bytes the server takes (a PDF, JPEG or PNG; other images converted); none: refused.
        std::function<std::optional<QByteArray>(const QByteArray &)> forServer;
        // A page photo made smaller; none: keep the bytes.
        std::function<std::optional<QByteArray>(const QByteArray &)> shrink;
    };
    static Hooks &hooks();

    // ---- Operations ----
    void reload();
    void openExpense(const Expense &e);
    void closeSheet();
    void pickFile();
    void take(const QList<QUrl> &urls);
    void read(const QUrl &url);
    void read(const QByteArray &bytes, const QString &name, bool fromPhone);
    void toReceived(const QList<File> &files);
    void startPages(const QList<File> &photos);
    void morePages(ExpPagesJob *job);
    void addPages(ExpPagesJob *running, const QList<QUrl> &urls);
    void takeNewExpense();
    void takeNewPhoto();

    // ---- State ----
    const YearMonth &month() const { return shownMonth; }
    void setMonth(const YearMonth &m);
    const std::optional<ExpYearView> &yearView() const { return year; }
    void setYearView(std::optional<ExpYearView> v);
    QSet<QString> sel() const { return picks; }
    void setSel(const QSet<QString> &sel);
    void setInbox(const QString &which);
    const QString &inbox() const { return inboxKind; }
    void setEdit(const std::optional<Expense> &e);
    void openNew();
    const std::optional<Mailbox> &mailbox() const;
    bool reading() const;
    bool sending() const;
    bool dropping() const { return isDropping; }
    const QList<Expense> &shown() const;
    QList<Expense> selected() const;
    ExpensesModel &model() const { return *m; }
    QString periodKey() const { return expPeriodKey(shownMonth, year); }
    QString subText() const { return sub; }
    QString statusText() const { return status; }

    // ---- Parts, for the tests' eyes ----
    MDeskList *frame() const { return desk; }
    MDeskTable *table() const { return list; }
    QWidget *notice() const { return noticeBox; }
    QWidget *mailTile() const { return tile; }
    QWidget *region() const { return regionBox; }
    MExpenseSheet *expenseSheet() const;
    ExpManyPhotosSheet *manySheet() const;
    ExpPagesSheet *pagesSheet() const;
    ExpPagesJob *pagesJob() const;
    QObject *inboxSheet() const { return inboxView; }
    MDeskSmallBtn *button(const QString &title) const; // a toolbar button by its Hebrew title
    QWidget *periodControl() const { return periodBox; }

    static QList<DeskCol<ExpenseRow>> columns(const std::optional<ExpYearView> &year);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void redraw();
    void redrawBar();
    void redrawRegion();
    void redrawPanel();
    void publish();
    void syncSheet();
    void setDropping(bool on);
    bool canEdit() const;
    // Files read for upload in the pool, and the words of their failures.
    struct Loaded
    {
        QList<File> files;
        QStringList failures;
    };
    static Loaded loadAll(const Hooks &h, const QList<QUrl> &urls, bool shrink);
    // loadAll in the pool; the failures toasted; nothing once the page is gone.
    static Task<std::optional<QList<File>>> loading(QPointer<MExpenses> self, QList<QUrl> urls, bool shrink);
    void taken(const QList<File> &loaded);
    void startJob(const QList<File> &pages);
    void readEnded(const std::optional<ReceiptFile> &file, const QByteArray &bytes, const QString &name, bool phone);
    bool busy() const { return reading() || sending(); }
    void handOver(std::optional<ReceiptFile> file, ReceiptSrc src, QString message);

    static Task<void> reading(QPointer<MExpenses> self, AppModel &app, QByteArray bytes, QString name, bool phone);
    static Task<void> menuLater(QPointer<MExpenses> self);

    AppModel &app;
    MRouter &router;
    ModelPtr<ExpensesModel> m;
    ModelPtr<ExpUploadsModel> uploads;
    YearMonth shownMonth;
    std::optional<ExpYearView> year;
    std::optional<Expense> edit;
    bool newOpen = false;
    std::optional<ReceiptRead> prefill;
    int readings = 0; // files read or converted here, before the server reads them
    bool isDropping = false;
    std::optional<ReceiptSrc> attach;
    std::optional<QByteArray> photo;
    PhotoMenu *camera;
    QString inboxKind;
    QSet<QString> picks;
    std::optional<ReceiptFile> readFile;
    std::optional<ReceiptNote> startNote;
    std::optional<ExpFiles> manyFiles;
    QPointer<ExpPagesJob> job;
    QString loadedKey;
    QList<Expense> listRows; // the rows the table holds (shared with the model's reduction)
    QString listCols;      // the view and language of the table's columns
    bool closing = false; // the page is being destroyed

    MDeskList *desk;
    QWidget *periodBox = nullptr;
    QList<MDeskSmallBtn *> barButtons;
    QWidget *column = nullptr;
    QWidget *noticeBox = nullptr;
    QWidget *tile = nullptr;
    QWidget *regionBox = nullptr;
    MDeskTable *list = nullptr;
    QWidget *dropFrame = nullptr;
    QString barKey;
    QString regionKey;
    QString panelKey;
    QString sub;
    QString status;
    QPointer<MExpenseSheet> sheet;
    QString sheetId;
    QPointer<ExpManyPhotosSheet> many;
    QPointer<ExpPagesSheet> pagesView;
    QPointer<QObject> inboxView;
    TaskScope tasks;
};
