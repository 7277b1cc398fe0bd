/*
 * Runs the bank page: it turns the user's filters into the model's query, shows the accounts'
 * state or the table, and opens the windows for a transaction, an expense, a document and a backup
 * import. Model signals drive the redraws; user actions change the page's fields and then call
 * setFilters, setOpen or showLayers to bring the screen in line. Loading starts with the first
 * show, and before that filter changes are held in f without a query. Callbacks that can outlive
 * the page hold a guarded pointer to it. The drop ring is raised after new widgets are added, to
 * stay on top.
 */
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Bank/MBank.h"

#include "Core/Clock.h"
#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/bank/BankModel.h"
#include "Desktop/Bank/BankDocWindow.h"
#include "Desktop/Bank/BankTxWindow.h"
#include "Desktop/Bank/BankWidgets.h"
#include "Desktop/Bank/MBankTable.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Expenses/ExpCatalogSheet.h"
#include "Desktop/Expenses/MExpenseSheet.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/DeskInfo.h"
#include "Desktop/Screens/DeskTitle.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Screens/RowAct.h"
#include "Shared/Icons.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct BankPageStyle
{
    // Measured on the table, not the page: 899 is narrow, 900 is wide.
    qreal wideFrom = 900;
    qreal ringRadius = 12;
    qreal ringInset = 8;
    qreal ringWidth = 2;
    qreal ringDash = 8;
    Color ring = W::c().blue;
};

const BankPageStyle &pageStyle()
{
    static const BankPageStyle s;
    return s;
}

// The dashed frame over the page while files are dragged over it.
class BankDropRing : public QWidget
{
public:
    explicit BankDropRing(QWidget *parent) : QWidget(parent)
    {
        // The ring covers the whole page, so mouse events must pass through it to the widgets
        // below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        Kit::coverParent(this);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const BankPageStyle &st = pageStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        QPen pen(st.ring.now(), st.ringWidth);
        // QPen counts dashes in pen widths, so 8 pixels with a pen 2 wide are written as 4.
        pen.setDashPattern({st.ringDash / st.ringWidth, st.ringDash / st.ringWidth});
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(Kit::rounded(QRectF(rect()).adjusted(st.ringInset, st.ringInset, -st.ringInset, -st.ringInset),
                                st.ringRadius));
    }
};

} // namespace

// Empty unless someone sets it. When set, unlink takes the answer from it instead of showing the
// dialog.
std::function<bool(QWidget *, const QString &)> &MBank::confirmHook()
{
    static std::function<bool(QWidget *, const QString &)> hook;
    return hook;
}

MBank::MBank(AppModel &app, MRouter &router, QWidget *parent)
    : QWidget(parent), app(app), router(router), m(new BankModel(app)), f(BankFilters::load())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setAcceptDrops(true);
    dropRing = new BankDropRing(this);
    DeskTitle::apply(this, router, MScreen(MScreen::Kind::cash).title());

    connect(m.get(), &BankModel::accountsChanged, this, [this] {
        // The derived filter depends on the accounts, so new accounts may call for a new query.
        // Before the first show this is left to loadTask.
        if (shown && can("bank.view"))
            applyDerived();
        redraw();
    });
    connect(m.get(), &BankModel::accountsErrorChanged, this, &MBank::redraw);
    connect(m.get(), &BankModel::rowsChanged, this, &MBank::rowsChanged);
    connect(m.get(), &BankModel::accountNamesChanged, this, [this] {
        panelKey.clear();
        redraw();
    });
    connect(m.get(), &BankModel::exportingChanged, this, &MBank::redrawBar);
    for (auto signal : {&BankModel::totalChanged, &BankModel::creditChanged, &BankModel::debitChanged,
                        &BankModel::loadingChanged, &BankModel::loadedChanged, &BankModel::doneChanged,
                        &BankModel::errorChanged}) {
        connect(m.get(), signal, this, [this] {
            redrawBar();
            redrawPanel();
            redrawFooter();
            publish();
        });
    }
    // Expenses and documents link transactions, whichever screen made them, and the
    // payroll's months pay the wages, form 102 and the pension funds from the bank;
    // the page's own changes to the bank (a transaction marked, a backup taken in)
    // are applied in place or read again by the page itself.
    AppChanges::of(app).onChange(this, {ApiRoot::EXPENSES, ApiRoot::DOCUMENTS, u"payroll"}, [this] {
        // A page not shown yet needs no reading here, as its first show loads everything.
        if (shown)
            runLoad();
    });
    // Permissions may have changed with the user, and redraw chooses the mode from them anew.
    connect(&app, &AppModel::meChanged, this, [this] {
        panelKey.clear();
        redraw();
    });
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

// QWidget deletes its children only after this class's members are gone. The transaction window
// was given a reference to the model, so it has to go while the model is still alive.
MBank::~MBank()
{
    tasks.release();
    delete window;
    delete expenseLayer;
}

bool MBank::can(const char *key) const
{
    return app.hasPermission(QString::fromLatin1(key));
}

// Accounts not loaded yet count as an empty list, so the filter can be computed at any time and is
// computed again when they arrive.
CashFilter MBank::derived() const
{
    return cashCoreFilter(f, m->accounts().value_or(QList<CashAccount>()), israelToday());
}

// Queries only when the derived filter differs from the model's, so it can be called after any
// change at no cost. The picked rows belong to the old result and are cleared before the new
// fetch.
void MBank::applyDerived()
{
    const CashFilter d = derived();
    if (d == m->filter())
        return;
    m->setFilter(d);
    m->setPicked({});
    m->fetch(true);
}

// The filter bar follows at once, while the query waits for the pause in filterTask. Setting equal
// filters does nothing, so it neither saves nor restarts that pause.
void MBank::setFilters(BankFilters value)
{
    if (value == f)
        return;
    f = std::move(value);
    redrawBar();
    runFilter();
}

// Only the first show loads; coming back to the page keeps what it has. The flag must be set
// before runFilter, which does nothing without it.
void MBank::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (shown)
        return;
    shown = true;
    runLoad();
    runFilter();
}

void MBank::runLoad()
{
    const QPointer<MBank> self(this);
    tasks.start("load", [self] { return loadTask(self); });
}

void MBank::runFilter()
{
    if (!shown)
        return;
    const QPointer<MBank> self(this);
    tasks.start("filter", [self] { return filterTask(self); });
}

// A static function with the page as a guarded pointer, so the coroutine holds its own copy and
// not a bare this. The body never suspends, so one check at the top is enough.
Task<void> MBank::loadTask(QPointer<MBank> self)
{
    if (!self || !self->can("bank.view"))
        co_return;
    BankModel &m = *self->m;
    // Done once. If the model already holds a search over all periods when the page first loads,
    // the page takes it over as its own filters. This has to come before derived() is applied
    // below, which would otherwise replace that search with the saved filters.
    if (!self->tookFind) {
        self->tookFind = true;
        if (!isBlank(m.filter().q) && m.filter().period == u"all") {
            BankFilters found;
            found.q = m.filter().q;
            found.date = QStringLiteral("all");
            self->setFilters(found);
        }
    }
    m.loadAccounts();
    const CashFilter d = self->derived();
    if (d != m.filter()) {
        m.setFilter(d);
        m.setPicked({});
    }
    // Fetches even when the filter is unchanged, unlike applyDerived, because a reload is meant to
    // bring in changes made elsewhere.
    m.fetch(true);

    m.loadNames();
}

Task<void> MBank::filterTask(QPointer<MBank> self)
{
    if (!self)
        co_return;
    // Saved before the pause, so the choice is kept even if this run is cancelled by a newer one.
    self->f.save();
    try {
        auto waiting = Async::sleep(std::chrono::milliseconds(300));
        // Collects quick changes into one query: three keystrokes 100 ms apart cancel the first
        // two waits, and just the third goes on, 300 ms after the last key.
        co_await std::move(waiting);
    } catch (const CancelledError &) {
        co_return; // a newer change does the work
    }
    // Both are asked again, since the page may have gone or lost the permission during the wait.
    if (self && self->can("bank.view"))
        self->applyDerived();
}

bool MBank::csvBusy() const
{
    return m->exporting();
}

QMap<QString, QString> MBank::names() const
{
    return m->accountNames();
}

// The first match wins: a non-blank name from the model, then the fixed bank name, then the
// account's own label.
QString MBank::name(const CashAccount &account) const
{
    const QString given = m->accountNames().value(account.id);
    if (!isBlank(given))
        return given;
    if (account.fromPoalim())
        return QStringLiteral("בנק הפועלים");
    return account.label();
}

// Returns a copy, or nothing when the accounts are not loaded or none has the transaction's
// account id.
std::optional<CashAccount> MBank::account(const BankTx &tx) const
{
    if (!m->accounts())
        return std::nullopt;
    for (const CashAccount &a : *m->accounts()) {
        if (a.id == tx.accountId)
            return a;
    }
    return std::nullopt;
}

// The selection is kept in the page, not just in the table, so it holds when there is no table;
// redrawTable passes it on.
void MBank::setSel(const std::optional<QString> &id)
{
    if (id == selId)
        return;
    selId = id;
    if (tbl)
        tbl->setSel(selId);
    redrawPanel();
    publish();
}

// Null closes the window. The early return also ends the loop when closing the window calls back
// here.
void MBank::setOpen(const std::optional<QString> &id)
{
    if (id == openTx)
        return;
    openTx = id;
    showTxWindow();
}

// Runs on every change of the rows, including one that alters a row's content but not the list of
// ids.
void MBank::rowsChanged()
{
    ++rowsGen;
    QStringList ids;
    ids.reserve(m->rows().size());
    for (const BankTx &t : m->rows())
        ids.append(t.id);
    // The selection and the open transaction are dropped only when their id has left the list.
    // With b selected, going from a, b, c to c, b keeps it, and going to a, c clears it.
    if (ids != lastIds) {
        lastIds = ids;
        if (selId && !ids.contains(*selId))
            setSel(std::nullopt);
        if (openTx && !ids.contains(*openTx))
            setOpen(std::nullopt);
    }
    redrawTable();
    redrawPanel();
    redrawFooter();
    // Hands the open window the fresh copy of its row.
    showTxWindow();
    publish();
}

// Chooses the page's state and swaps the content widget when the state changes. Missing permission
// wins over everything, and loaded accounts win over an error, so a failed refresh leaves the
// table standing; the error page appears only when there are no accounts at all.
void MBank::redraw()
{
    Mode want;
    const auto &accounts = m->accounts();
    if (!can("bank.view"))
        want = Mode::denied;
    else if (accounts && accounts->isEmpty())
        want = Mode::empty;
    else if (accounts)
        want = Mode::desk;
    else if (!m->accountsError())
        want = Mode::loading;
    else
        want = Mode::failed;

    // The failed and empty pages are built again even in the same state, because the error text or
    // the edit permission they were built with may have changed.
    if (want != mode || want == Mode::failed || want == Mode::empty) {
        QWidget *next = nullptr;
        switch (want) {
        case Mode::denied:
            next = new MError(QStringLiteral("אין לך הרשאה לצפות בתנועות הכספים של העסק."));
            break;
        case Mode::empty:
            next = new BankEmptyBoxes(can("bank.edit"), [this] {
                backup = true;
                showLayers();
            });
            break;
        case Mode::desk:
            buildDesk();
            next = desk;
            break;
        case Mode::loading:
            next = new MLoading;
            break;
        case Mode::failed:
            // The error is present here, since this state is chosen only when accountsError() is
            // set.
            next = new MError(*m->accountsError(), [this] {
                m->loadAccounts();
                m->fetch(true);
            });
            break;
        case Mode::none:
            break;
        }
        // These point into the desk that is about to be disposed of, so they are cleared first;
        // the redraw functions take a null table as no desk.
        if (mode == Mode::desk && want != Mode::desk) {
            desk = nullptr;
            tbl = nullptr;
            searchBox = nullptr;
            filtersRow = nullptr;
            csvBtn = nullptr;
            footer = nullptr;
            filterBtns.clear();
        }
        if (current && current != next)
            Kit::dispose(current);
        current = next;
        if (current)
            layout()->addWidget(current);
        mode = want;
    }
    if (mode == Mode::desk) {
        redrawBar();
        redrawTable();
        redrawPanel();
        redrawFooter();
    }
    dropRing->raise();
    publish();
}

// Pushes the whole state into the table, and does nothing outside the desk state. The selection
// goes last, after the rows it refers to.
void MBank::redrawTable()
{
    if (!tbl)
        return;
    tbl->setAccounts(m->accounts().value_or(QList<CashAccount>()));
    tbl->setNames(m->accountNames());
    tbl->setEditable(can("bank.edit"));
    tbl->setAllBiz(m->allBusiness());
    tbl->setWide(tbl->width() >= pageStyle().wideFrom);
    // Adding an expense needs both permissions. The action is cleared otherwise, so a table that
    // had it loses it when a permission is withdrawn.
    if (can("bank.edit") && can("expenses.edit")) {
        tbl->actions.addExpense = [this](const BankTx &tx) {
            expenseTx = tx;
            showLayers();
        };
    } else {
        tbl->actions.addExpense = nullptr;
    }
    tbl->setRows(m->rows());
    tbl->setSel(selId);
}

void MBank::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The table's own width settles once the page's layout has run.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (tbl)
                tbl->setWide(tbl->width() >= pageStyle().wideFrom);
        },
        Qt::QueuedConnection);
}

// Gives the desk its subtitle, totals and actions. Totals are left out until the rows have loaded,
// so no sums are shown for a query still without an answer.
void MBank::publish()
{
    sub = cashUpdatedLong(m->accounts().value_or(QList<CashAccount>())).value_or(QString());
    status = m->loaded() ? std::optional<QString>(cashSumLine(m->total(), m->credit(), m->debit())) : std::nullopt;
    RowActs acts;
    bool present = false;
    // The action to open is offered only while the selected transaction is among the rows. It
    // holds the id by value, so it opens the one it was published for.
    if (selId) {
        for (const BankTx &t : m->rows())
            present = present || t.id == *selId;
    }
    if (present) {
        const QString id = *selId;
        acts.append(RowAct{QStringLiteral("cashopen"), QStringLiteral("פתיחת התנועה"), Icons::OpenOut(), false,
                           [this, id] { setOpen(id); }});
    }
    DeskInfo::apply(this, router, sub.isEmpty() ? std::nullopt : std::optional<QString>(sub), status, acts,
                    selId.value_or(QString()));
}

void MBank::unlink(const BankTx &tx)
{
    const QString text = I18n::t(QStringLiteral("לנתק את המסמך מהתנועה? המסמך עצמו לא משתנה."));
    // Copies the transaction, because the rows may be replaced before the question is answered.
    const auto unlinkNow = [this, tx] { m->unlinkDocument(tx); };
    if (confirmHook()) {
        MConfirm::answerBy(this, [&] { return confirmHook()(this, text); }, unlinkNow);
        return;
    }
    const auto words = [] {
        return MConfirm::Question{I18n::t(QStringLiteral("לנתק את המסמך מהתנועה? המסמך עצמו לא משתנה.")), QString(),
                                  I18n::t(QStringLiteral("ניתוק")), I18n::t(QStringLiteral("ביטול"))};
    };
    MConfirm::show(this, words, [unlinkNow](bool yes) {
        if (yes)
            unlinkNow();
    });
}

// Brings the window in line with openTx: it opens one, updates the one already open, or closes it
// when the id is null or not among the rows. The row is copied from the model on every call.
void MBank::showTxWindow()
{
    std::optional<BankTx> row;
    if (openTx) {
        for (const BankTx &t : m->rows()) {
            if (t.id == *openTx) {
                row = t;
                break;
            }
        }
    }
    if (!row) {
        if (window) {
            BankTxWindow *gone = window;
            // Cleared before the disposal, so code that runs during it finds no window.
            window = nullptr;
            Kit::dispose(gone);
        }
        return;
    }
    const std::optional<CashAccount> acct = account(*row);
    BankTxWindow::Inputs in{*row, acct, acct ? name(*acct) : QString()};
    if (window) {
        window->setTx(std::move(in));
        return;
    }
    window = new BankTxWindow(
        app, router, *m, std::move(in), [this] { setOpen(std::nullopt); },
        [this](const QString &type, const std::optional<SuggestClient> &client) {
            // The transaction is copied out first, because setOpen(std::nullopt) disposes of the
            // window it is read from.
            const std::optional<BankTx> tx = window ? std::optional<BankTx>(window->tx()) : std::nullopt;
            setOpen(std::nullopt);
            if (!tx)
                return;
            makingReq = BankLayers::Making{*tx, type, client};
            showLayers();
        },
        [this] {
            const std::optional<BankTx> tx = window ? std::optional<BankTx>(window->tx()) : std::nullopt;
            setOpen(std::nullopt);
            if (!tx)
                return;
            expenseTx = tx;
            showLayers();
        },
        this);
    window->show();
    dropRing->raise();
}

// Opens each layer that has been asked for and is not up yet, so it can be called after any
// request. expenseTx, makingReq and backup are the requests; each close callback clears its own,
// or the next call would open the layer again.
void MBank::showLayers()
{
    BankLayers::Hooks &h = BankLayers::hooks();
    const QPointer<MBank> self(this);
    if (expenseTx && !expenseLayer) {
        // A new sheet for each transaction; it never closes itself.
        MExpenseSheet::Params p;
        p.tx = *expenseTx;
        // The sheet is still running this callback, so it is deleted later and not on the spot.
        p.onClose = [self] {
            if (!self)
                return;
            self->expenseTx.reset();
            if (self->expenseLayer)
                self->expenseLayer->deleteLater();
        };
        p.onSaved = [self] {
            // The saved expense was announced: the page reads its transactions again.
            if (!self)
                return;
            self->expenseTx.reset();
            if (self->expenseLayer)
                self->expenseLayer->deleteLater();
        };
        expenseLayer = new MExpenseSheet(app, std::move(p), this);
    }
    if (makingReq && !docLayer) {
        std::optional<QString> chosen;
        // A client remembered for this transaction goes before the suggested one, and with neither
        // none is chosen. constFind tells a stored entry from a missing one, whatever the entry
        // holds.
        const auto remembered = BankMemory::client().constFind(makingReq->tx.id);
        if (remembered != BankMemory::client().constEnd())
            chosen = *remembered;
        else if (makingReq->client)
            chosen = makingReq->client->id;
        const auto onClose = [self] {
            if (!self)
                return;
            self->makingReq.reset();
            Kit::dispose(self->docLayer);
        };
        // A hook, when set, supplies the window in place of the built-in one, and may return null
        // to show nothing.
        docLayer = h.docWindow ? h.docWindow(this, app, *makingReq, chosen, onClose)
                               : new BankDocWindow(app, router, *makingReq, chosen, onClose, this);
        if (docLayer)
            docLayer->show();
    }
    if (backup && !backupLayer) {
        if (h.backupWindow) {
            backupLayer = h.backupWindow(
                this, app,
                [self] {
                    if (!self)
                        return;
                    self->backup = false;
                    Kit::dispose(self->backupLayer);
                },
                [self] {
                    if (!self)
                        return;
                    self->backup = false;
                    Kit::dispose(self->backupLayer);
                    // The import may have brought the first accounts; the accountsChanged signal
                    // then moves the page from its empty state to the table.
                    self->m->loadAccounts();
                    self->m->fetch(true);
                });
            if (backupLayer)
                backupLayer->show();
        } else {
            // With nothing to show the request is dropped, so it does not come up again at a later
            // call.
            backup = false;
        }
    }
    dropRing->raise();
}

// Returns whether the drop was taken, not whether an import began: false means only a missing
// permission. An empty list, a wrong file or an import already running all give true.
bool MBank::dropUrls(const QList<QUrl> &urls)
{
    if (!can("bank.edit") || !can("bank.view"))
        return false;
    if (urls.isEmpty())
        return true;
    // One wrong file refuses the whole drop: a.ZIP with b.pdf shows the message and uploads
    // neither. The suffix is lowered first, so ZIP and zip are equal.
    for (const QUrl &u : urls) {
        if (QFileInfo(u.toLocalFile()).suffix().toLower() != u"zip") {
            app.toast(I18n::t(QStringLiteral("כאן גוררים את קובץ ה-ZIP מהגיבוי של בנק הפועלים.")));
            return true;
        }
    }
    if (BankLayers::running() || !BankLayers::hooks().upload)
        return true;
    // Set before the call, so that a callback arriving at once can clear it again.
    BankLayers::running() = true;
    const QPointer<MBank> self(this);
    BankLayers::hooks().upload(urls, app, [self](bool ok) {
        // The flag is shared beyond this page, so it is released first, even when the page is gone
        // or the import failed.
        BankLayers::running() = false;
        if (!self || !ok)
            return;
        self->m->loadAccounts();
        self->m->fetch(true);
    });
    return true;
}

// Accepts any dragged URLs from a user who may import; the file type is checked at the drop, where
// a message can explain it.
void MBank::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls() || !can("bank.edit") || !can("bank.view")) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    dropping = true;
    dropRing->show();
    dropRing->raise();
}

void MBank::dragLeaveEvent(QDragLeaveEvent *event)
{
    dropping = false;
    dropRing->hide();
    QWidget::dragLeaveEvent(event);
}

void MBank::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the ring is hidden here as well.
    dropping = false;
    dropRing->hide();
    QList<QUrl> files;
    for (const QUrl &u : event->mimeData()->urls()) {
        // Web links are left out. A drop of links alone gives an empty list, which dropUrls takes
        // without doing anything.
        if (u.isLocalFile())
            files.append(u);
    }
    if (dropUrls(files))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MBank::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), W::c().deskBg.now());
}
