/*
 * Shows a DocsModel's documents as a filtered table and derives the bar captions, the count, the
 * side panel, the status line and the actions from the same pass. Control runs one way: a filter
 * setter stores its value and calls redraw(), which takes the cached list(), narrows it to
 * positions with passing(), and hands rows, sums and picks on. A change in the model's documents
 * first marks the cache stale, then redraws, then has the search's texts prepared in the thread
 * pool. Positions and row pointers refer to the cached list, so they hold only until it is
 * rebuilt.
 */
#include "Desktop/Docs/MDocsList.h"

#include "Core/LocalDate.h"
#include "Core/ThreadPool.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/data/ApiChange.h"
#include "Core/ui/AppChanges.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/docs/DocsModel.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskBar.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskSearch.h"
#include "Desktop/Desk/MDeskSmallBtn.h"
#include "Desktop/Desk/MDeskChip.h"
#include "Desktop/Desk/MDeskFilter.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskTable.h"
#include "Desktop/Docs/DocRow.h"
#include "Desktop/Docs/MLinkSheet.h"
#include "Desktop/Docs/MAmountFilter.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/DeskEnv.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QAction>
#include <QMenu>
#include <QStackedLayout>

#include <algorithm>

namespace {

struct BarStyle
{
    int gap = 8;     // between the count and the export button
    int minSpace = 8; // the least space before the export group
};
const BarStyle BAR;

// The status choices of the filter bar, in menu order.
const QList<std::pair<QString, QString>> &statusChoices()
{
    static const QList<std::pair<QString, QString>> choices{
        {QStringLiteral("open"), QStringLiteral("פתוח")},
        {QStringLiteral("late"), QStringLiteral("באיחור")},
        {QStringLiteral("closed"), QStringLiteral("סגור")},
        {QStringLiteral("waiting"), QStringLiteral("ממתין לרשות")},
        {QStringLiteral("cancelled"), QStringLiteral("בוטל")},
    };
    return choices;
}

// The text form wins over the numeric one, while the column sorts by the numeric one: a document
// with text "A-7" and number 7 shows "A-7" and sorts as 7.
QString numberCell(const Doc &d)
{
    if (d.numberText)
        return *d.numberText;
    if (d.number)
        return QString::number(*d.number);
    return QStringLiteral("—");
}

// An issue date of 2024-03-05 shows as 05/03/2024; a date that parseIso() cannot give shows as a
// dash.
QString dateCell(const Doc &d)
{
    const auto date = parseIso(d.issueDate);
    if (!date)
        return QStringLiteral("—");
    return pad0(date->dayOfMonth(), 2) + u'/' + pad0(date->monthValue(), 2) + u'/' + pad0(date->year(), 4);
}

// Copies the documents out, because the rows only point into the cached list, which a later redraw
// may rebuild.
QList<Doc> docsOf(const QList<DocRow> &rows)
{
    QList<Doc> out;
    out.reserve(rows.size());
    for (const DocRow &r : rows)
        out.append(*r.doc);
    return out;
}

// An empty end of the amount range means no bound, not zero: "100" with an empty maximum filters
// from 100 upwards. Emptiness is tested on what amountText() leaves of the typing.
std::optional<Decimal> bound(const QString &typed)
{
    const QString text = amountText(typed);
    if (text.isEmpty())
        return std::nullopt;
    return Decimal::strict(text);
}

} // namespace

// The order matters: the bar and the panel body exist before the first redraw(), which uses them
// without checking, and the signals are connected before the load is asked for, so its answer is
// not missed.
MDocsList::MDocsList(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : MDeskPage(router, screen.title(), parent),
      app(app), draftsOnly(screen.kind() == MScreen::Kind::drafts), m(new DocsModel(app))
{
    buildBar();
    panelBody = new QWidget;
    frame()->panel()->addWidget(panelBody);

    // The cache is marked stale first, or redraw() would get the old documents back from list().
    // The preparation comes last and so works on the rebuilt list.
    const auto changed = [this] {
        listedValid = false;
        redraw();
        prepareApart();
    };
    connect(m.get(), &DocsModel::docsChanged, this, changed);
    connect(m.get(), &DocsModel::olderChanged, this, changed);
    // The signals from here on leave the listed documents as they are, so the cached index is kept
    // and only the view is drawn again.
    connect(m.get(), &DocsModel::errorChanged, this, &MDocsList::redraw);
    connect(m.get(), &DocsModel::moreChanged, this, &MDocsList::redraw);
    connect(m.get(), &DocsModel::loadingOlderChanged, this, &MDocsList::redraw);
    connect(&BusinessStore::of(app), &BusinessStore::catalogChanged, this, &MDocsList::redraw);
    connect(&app, &AppModel::meChanged, this, &MDocsList::redraw);
    AppChanges::of(app).onChange(this, {ApiRoot::DOCUMENTS}, [this] {
        ++changesSeen; // the panel's buttons are made again
        m->load();
    });
    // The table is active only while the desk is and no link sheet is open. makeTable() and
    // showLinkSheet() apply the same condition; the three must stay alike.
    DeskEnv::watch(this, DeskEnv::Key::deskActive, [this] {
        if (table())
            table()->setActive(DeskEnv::deskActive(this) && !linkIds);
    });
    // Documents the model already holds show at once; otherwise the loading view or the error
    // stands until a read succeeds.
    redraw();
    prepareApart();
    readOnce(FirstRead::built, [this] { m->load(); });
}

// Runs started here (a receipt, a download, a quick look, an unlink) finish on
// their own; each checks that the screen is still there before touching it.
MDocsList::~MDocsList()
{
    // Nothing the model says reaches the page while it goes; the model itself is
    // retired after this body (its tasks cancelled, deleted once they have ended).
    m->disconnect(this);
    tasks.release(); // texts being made are dropped where they are made
}

namespace {

// A menu item of a choice: checked while it is the one in force.
void chosenItem(QAction *item, bool chosen)
{
    item->setCheckable(true);
    item->setChecked(chosen);
}

} // namespace

// The menu lambdas read the filter state and the catalog when they run, not here, and the captions
// come from refreshBar(). The drafts screen gets no status or method filter, so those two pointers
// stay null there and need a check before use.
void MDocsList::buildBar()
{
    searchBox = addSearch(QStringLiteral("חיפוש ברשימה"));
    MDeskBar *bar = frame()->bar();
    // Each menu marks the choice in force as a checked item, which a reader hears
    // as it walks the items ("all" while the filter is not set).
    periodFilter = new MDeskFilter(QString(), false, [this](QMenu *menu) {
        for (const auto &[key, label] : docPeriods()) {
            // A free range has no item, as this screen keeps no dates for it: passing() gives
            // docPeriodRange() empty ends.
            if (key == u"range")
                continue;
            // The action runs after the loop has ended, so it gets its own copy of the key; before
            // C++20 a structured binding cannot be captured at all.
            const QString chosen = key;
            chosenItem(menu->addAction(I18n::t(label), this, [this, chosen] { setPeriod(chosen); }), key == periodKey);
        }
    });
    periodFilter->setSpokenName(QStringLiteral("תקופה"));
    bar->addWidget(periodFilter);
    typeFilter = new MDeskFilter(QString(), false, [this](QMenu *menu) {
        chosenItem(menu->addAction(I18n::t(QStringLiteral("הכול")), this, [this] { setTypes({}); }), typeKeys.isEmpty());
        // Until the catalog is there, the menu holds just the item that clears the choice.
        if (!BusinessStore::of(app).catalog())
            return;
        for (const DocType &t : BusinessStore::of(app).catalog()->types) {
            QAction *toggle = menu->addAction(I18n::t(t.name));
            toggle->setCheckable(true);
            toggle->setChecked(typeKeys.contains(t.key));
            const QString key = t.key;
            // Connected after setChecked(), so that ticking the item to match the state does not
            // count as a press and change the filter while the menu is being filled.
            connect(toggle, &QAction::toggled, this, [this, key](bool on) {
                // The change is made on a copy. Altering typeKeys in place would make setTypes()
                // find the two sets equal and skip the redraw.
                QSet<QString> next = typeKeys;
                if (on)
                    next.insert(key);
                else
                    next.remove(key);
                setTypes(next);
            });
        }
    });
    typeFilter->setSpokenName(QStringLiteral("סוג המסמך"));
    bar->addWidget(typeFilter);
    if (!draftsOnly) {
        statusFilter = new MDeskFilter(QString(), false, [this](QMenu *menu) {
            chosenItem(menu->addAction(I18n::t(QStringLiteral("הכול")), this, [this] { setStatuses({}); }),
                       statusKeys.isEmpty());
            for (const auto &[key, label] : statusChoices()) {
                QAction *toggle = menu->addAction(I18n::t(label));
                toggle->setCheckable(true);
                // The tick comes before the connection here too, for the same reason as in the
                // type menu.
                toggle->setChecked(statusKeys.contains(key));
                const QString chosen = key;
                connect(toggle, &QAction::toggled, this, [this, chosen](bool on) {
                    QSet<QString> next = statusKeys;
                    if (on)
                        next.insert(chosen);
                    else
                        next.remove(chosen);
                    setStatuses(next);
                });
            }
        });
        statusFilter->setSpokenName(QStringLiteral("סטטוס"));
        bar->addWidget(statusFilter);
        // One method at a time, unlike types and statuses: methodKey holds a single key, and an
        // empty one means all.
        methodFilter = new MDeskFilter(QString(), false, [this](QMenu *menu) {
            chosenItem(menu->addAction(I18n::t(QStringLiteral("הכול")), this, [this] { setMethod({}); }),
                       methodKey.isEmpty());
            if (!BusinessStore::of(app).catalog())
                return;
            for (const PayMethod &pm : BusinessStore::of(app).catalog()->methods) {
                const QString key = pm.key;
                chosenItem(menu->addAction(I18n::t(pm.name), this, [this, key] { setMethod(key); }), key == methodKey);
            }
        });
        methodFilter->setSpokenName(QStringLiteral("אמצעי תשלום"));
        bar->addWidget(methodFilter);
    }
    amountFilter = new MAmountFilter;
    connect(amountFilter, &MAmountFilter::changed, this,
            [this] { setAmounts(amountFilter->minAmount(), amountFilter->maxAmount()); });
    bar->addWidget(amountFilter);
    addStretch();
    counter = addCount();
    // rows() is worked out at the press, so the export follows the filters in force at that
    // moment.
    const auto exporter = [this] { exportCsv(rows()); };
    exportWide = new MDeskSmallBtn(QStringLiteral("ייצוא ל-CSV"), Icons::Download(), false, false, exporter);
    exportNarrow = new MDeskSmallBtn(QString(), Icons::Download(), false, false, exporter);
    // This button has no title, so the tooltip and the spoken name have to carry its meaning.
    Kit::tip(exportNarrow, QStringLiteral("ייצוא ל-CSV"));
    Kit::speak(exportNarrow, QStringLiteral("ייצוא ל-CSV"));
    bar->addWidget(exportWide);
    bar->addWidget(exportNarrow);
    // One of the two export buttons shows at a time; fitExport() chooses by the bar's width.
    exportNarrow->hide();
}

// Texts shorter than two characters are not sent to the server, though passing() gives the local
// filter the text at any length.
void MDocsList::queryChanged()
{
    // The model asks the server only while it holds more pages, once per text.
    if (query().size() >= 2)
        m->searchServer(query());
}

// Setting the same value again ends without a redraw, as in the other setters. listedValid is left
// alone, because filters choose among the listed documents and do not change the list.
void MDocsList::setPeriod(const QString &key)
{
    if (key == periodKey)
        return;
    periodKey = key;
    redraw();
}

void MDocsList::setTypes(const QSet<QString> &types)
{
    if (types == typeKeys)
        return;
    typeKeys = types;
    redraw();
}

void MDocsList::setStatuses(const QSet<QString> &statuses)
{
    if (statuses == statusKeys)
        return;
    statusKeys = statuses;
    redraw();
}

void MDocsList::setMethod(const QString &key)
{
    if (key == methodKey)
        return;
    methodKey = key;
    redraw();
}

void MDocsList::setAmounts(const QString &minAmount, const QString &maxAmount)
{
    // The new texts are stored before setRange() is called, so if the control answers with another
    // changed signal, this test finds them equal and the round ends.
    if (minAmount == minText && maxAmount == maxText)
        return;
    minText = minAmount;
    maxText = maxAmount;
    amountFilter->setRange(minAmount, maxAmount);
    redraw();
}

const QList<Doc> &MDocsList::list() const
{
    if (!listedValid) {
        // The model's list itself when every document belongs here (the usual
        // case for all documents but drafts): no copy of thousands of documents.
        const QList<Doc> all = m->shown().value_or(QList<Doc>());
        // On the drafts screen a draft gives true == true; on the other one an open document gives
        // false == false. The two screens thus split the model's documents with no overlap.
        const auto belongs = [this](const Doc &d) { return (d.status == u"draft") == draftsOnly; };
        const auto firstOut = std::find_if_not(all.cbegin(), all.cend(), belongs);
        if (firstOut == all.cend()) {
            // The index made where the page was decoded, when it was made from
            // this very list: its documents are not read again here.
            if (const std::shared_ptr<DocsListIndex> made = m->takeIndex(all))
                listed = std::move(*made);
            else
                listed = DocsListIndex(all);
        } else {
            // The documents before firstOut are known to belong and are copied in one go; the rest
            // are tested one by one. With five documents and a draft at position 2, the documents
            // screen copies 0 and 1, then tests 2 to 4 and keeps 3 and 4.
            QList<Doc> out;
            out.reserve(all.size());
            out.append(all.cbegin(), firstOut);
            for (auto it = firstOut; it != all.cend(); ++it) {
                if (belongs(*it))
                    out.append(*it);
            }
            listed = DocsListIndex(std::move(out));
        }
        listedValid = true;
    }
    return listed.docs();
}

QList<qsizetype> MDocsList::passing() const
{
    // Called for its effect: it brings the index up to date before the filter reads it. The
    // positions returned fit this list and no later one.
    list();
    return listed.filter(typeKeys, statusKeys, query(), docPeriodRange(periodKey, QString(), QString()), methodKey,
                         bound(minText), bound(maxText));
}

void MDocsList::prepareApart()
{
    list();
    // An empty list has nothing to prepare, and work begun for earlier documents is cancelled.
    if (listed.docs().isEmpty()) {
        tasks.cancel("kept");
        return;
    }
    // Until they come, a keystroke makes them itself, as on a list just set.
    // The list handed on, not kept here as well: a task that ends after the page
    // has gone would free its documents on the main thread.
    tasks.start("kept", [self = QPointer<MDocsList>(this), docs = listed.docs(), day = israelToday()]() mutable {
        // The lambda is mutable so that docs can really be moved out of it; from a const capture
        // the move would turn into a copy. The callback checks self because the page may be
        // destroyed while the pool works.
        return Async::preparedInPool<DocsListIndex::Prepared>(std::move(docs), day, [self](DocsListIndex::Prepared &made) {
            if (self)
                self->listed.adopt(std::move(made));
        });
    });
}

// Returns copies that outlive the cache, in the order of list(), whatever column the table is
// sorted by.
QList<Doc> MDocsList::rows() const
{
    const QList<Doc> &all = list();
    QList<Doc> out;
    for (const qsizetype i : passing())
        out.append(all.at(i));
    return out;
}

// Looks for the picks among the passing rows only, so a picked document hidden by a filter is left
// out even while its id stays in sel().
QList<Doc> MDocsList::picked() const
{
    QList<Doc> out;
    const QSet<QString> picks = sel();
    for (const Doc &d : rows())
        if (picks.contains(d.id))
            out.append(d);
    return out;
}

// 100 in ILS and 50 in another currency at a rate of 3.6 give 100 + 180 = 280.
Decimal MDocsList::sumIls(const QList<Doc> &docs)
{
    Decimal sum;
    for (const Doc &d : docs) {
        const Decimal shown = shownTotal(d);
        sum += d.currency == u"ILS" ? shown : shown * d.rare().currencyRate;
    }
    return sum;
}

QString MDocsList::sumText(const QList<Doc> &docs)
{
    return money(sumIls(docs), u"ILS");
}

QString MDocsList::statusLine(const QList<Doc> &rows, const QList<Doc> &picked)
{
    return statusLine(int(rows.size()), picked, sumIls(rows));
}

// Takes the rows' sum ready made, so that redraw() can pass the index's figure instead of adding
// up all rows again. Picks replace the rows' total: with 12 rows and 2 picked worth 280, the line
// gives 12 shown, 2 picked and 280.
QString MDocsList::statusLine(int rows, const QList<Doc> &picked, const Decimal &rowsSum)
{
    QStringList parts{I18n::t(QStringLiteral("מוצגים {0}"), {QString::number(rows)})};
    if (!picked.isEmpty()) {
        parts.append(I18n::t(QStringLiteral("נבחרו {0}"), {QString::number(picked.size())}));
        parts.append(sumText(picked));
    } else {
        parts.append(I18n::t(QStringLiteral("סך הכול {0}"), {money(rowsSum, u"ILS")}));
    }
    return parts.join(QStringLiteral("  ·  "));
}

// False while the user is not known yet; meChanged redraws the screen once that changes.
bool MDocsList::may(const QString &permission) const
{
    return app.me() && app.me()->permissions.contains(permission);
}

// Each column pairs a comparison with a cell maker. The comparisons read the row's values rather
// than the finished cells, so a change to how a cell looks does not change the order.
MDeskTable *MDocsList::makeTable()
{
    MDeskTable *t = newTable(draftsOnly ? QStringLiteral("drafts") : QStringLiteral("docs"));
    // No colour is given for a selected row, so the muted tone is not forced onto the selection.
    const auto soft = [](bool selected) -> std::optional<Color> {
        if (selected)
            return std::nullopt;
        return W::c().sub;
    };
    QList<DeskCol<DocRow>> cols;
    // Compared as numbers, 9 comes before 10, which text order would reverse. A document without a
    // number sorts as 0.
    cols.append({QStringLiteral("num"), QStringLiteral("מספר"), 74, false,
                 [](const DocRow &a, const DocRow &b) { return a.doc->number.value_or(0) < b.doc->number.value_or(0); }, std::nullopt,
                 [](const DocRow &r, bool) {
                     return DeskCell(numberCell(*r.doc), std::nullopt, Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    // ISO text sorts in date order as it is, while the day-first text of the cell would put
    // 01/12/2024 before 05/03/2024. A missing date counts as empty text and sorts lowest.
    cols.append({QStringLiteral("date"), QStringLiteral("תאריך"), 112, false,
                 [](const DocRow &a, const DocRow &b) { return a.doc->issueDate.value_or(QString()) < b.doc->issueDate.value_or(QString()); },
                 98,
                 [soft](const DocRow &r, bool selected) {
                     return DeskCell(dateCell(*r.doc), soft(selected), Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    cols.append({QStringLiteral("type"), QStringLiteral("סוג"), 140, false,
                 [](const DocRow &a, const DocRow &b) { return I18n::t(a.doc->typeName) < I18n::t(b.doc->typeName); }, 86,
                 [soft](const DocRow &r, bool selected) { return DeskCell(I18n::t(r.doc->typeName), soft(selected)); }});
    cols.append({QStringLiteral("client"), QStringLiteral("לקוח"), std::nullopt, false,
                 [](const DocRow &a, const DocRow &b) {
                     // Kept between calls, since a sort compares many pairs and a collator is
                     // costly to set up.
                     static const QCollator collator;
                     return collator.compare(a.doc->clientName, b.doc->clientName) < 0;
                 },
                 std::nullopt, [](const DocRow &r, bool) { return DeskCell(r.doc->clientName); }});
    // Sorts by the figure the cell shows, in the document's own currency; the rate used in
    // sumIls() plays no part here.
    cols.append({QStringLiteral("amount"), QStringLiteral("סכום"), 120, true,
                 [](const DocRow &a, const DocRow &b) { return a.shown < b.shown; }, 120,
                 [](const DocRow &r, bool) {
                     return DeskCell(money(r.shown, r.doc->currency), std::nullopt, Type::deskBody.px,
                                     Type::deskBody.weight, true);
                 }});
    // The status depends on the day as well as on the document, so it is worked out on each use
    // rather than kept in the row.
    cols.append({QStringLiteral("status"), QStringLiteral("סטטוס"), 96, false,
                 [](const DocRow &a, const DocRow &b) {
                     const LocalDate today = israelToday();
                     return I18n::t(statusOf(*a.doc, today).text) < I18n::t(statusOf(*b.doc, today).text);
                 },
                 84, [](const DocRow &r, bool) {
                     const StatusLabel label = statusOf(*r.doc, israelToday());
                     DeskCell cell;
                     cell.text = I18n::t(label.text);
                     // The label is captured by value, because the painter runs after this
                     // function has returned.
                     cell.paint = [label](QPainter &p, const QRectF &box, const DeskCellState &state) {
                         MDeskChip::paint(p, box, label.text, label.tone, state.rtl);
                     };
                     return cell;
                 }});
    t->setCols(cols);
    t->setGroup<DocRow>([](const DocRow &r) { return r.month; }, [](const DocRow &r) { return r.monthNumber; });
    // A group key that does not parse as a year and month goes under the "no date" heading.
    t->setGroupName([](const QString &key) {
        if (const auto month = YearMonth::parseOrNull(key))
            return I18n::t(monthLabel(*month));
        return I18n::t(QStringLiteral("בלי תאריך"));
    });
    // A row's document is copied before the action runs: the list may change under it.
    t->setOpen<DocRow>([this](const DocRow &r, bool newTab) { open(Doc(*r.doc), newTab); });
    t->setMenu<DocRow, RowAct>([this](const QList<DocRow> &rows) { return menu(docsOf(rows)); });
    t->setSpace<DocRow>([this](const DocRow &r) { peek(Doc(*r.doc)); });
    // A table made after the desk's state last changed would otherwise not learn of it.
    t->setActive(DeskEnv::deskActive(this) && !linkIds);
    return t;
}

void MDocsList::refreshBar(int shown, int total)
{
    QString periodText = QStringLiteral("כל התקופות");
    for (const auto &[key, label] : docPeriods())
        if (key == periodKey && key != u"range")
            periodText = label;
    periodFilter->setText(periodText, !periodKey.isEmpty());

    // Falls back to the key itself while the catalog is absent or does not know the type;
    // catalogChanged redraws the caption later.
    const auto typeLabel = [this](const QString &key) {
        if (BusinessStore::of(app).catalog())
            if (const auto t = BusinessStore::of(app).catalog()->type(key))
                return I18n::t(t->name);
        return I18n::t(key);
    };
    QStringList typeTexts;
    for (const QString &key : typeKeys)
        typeTexts.append(typeLabel(key));
    typeTexts.sort(); // a stable caption for the same choice
    typeFilter->setText(typeKeys.isEmpty() ? QStringLiteral("סוג המסמך") : typeTexts.join(QStringLiteral(", ")),
                        !typeKeys.isEmpty());

    if (statusFilter) {
        QStringList statusTexts;
        // Walks the choices and not the set, so the caption keeps the menu's order: picking closed
        // and then open still gives open, closed.
        for (const auto &[key, label] : statusChoices())
            if (statusKeys.contains(key))
                statusTexts.append(I18n::t(label));
        statusFilter->setText(statusKeys.isEmpty() ? QStringLiteral("סטטוס") : statusTexts.join(QStringLiteral(", ")),
                              !statusKeys.isEmpty());
    }
    if (methodFilter) {
        QString methodText = QStringLiteral("אמצעי תשלום");
        if (!methodKey.isEmpty()) {
            methodText = methodKey;
            if (BusinessStore::of(app).catalog())
                if (const auto pm = BusinessStore::of(app).catalog()->method(methodKey))
                    methodText = pm->name;
        }
        methodFilter->setText(methodText, !methodKey.isEmpty());
    }
    setCount(shown, total);
    // Comes after the captions and the count, because it measures their widths.
    fitExport();
}

void MDocsList::fitExport()
{
    // The titled button with the count when the bar has room for both, else the icon alone.
    MDeskBar *bar = frame()->bar();
    const QMargins margins = bar->row()->contentsMargins();
    int used = margins.left() + margins.right();
    int controls = 0;
    for (QWidget *w : {static_cast<QWidget *>(searchBox), static_cast<QWidget *>(periodFilter),
                       static_cast<QWidget *>(typeFilter), static_cast<QWidget *>(statusFilter),
                       static_cast<QWidget *>(methodFilter), static_cast<QWidget *>(amountFilter)}) {
        // The status and method filters are null on the drafts screen. isVisibleTo() tells whether
        // a control would show once the page does, so the measure also holds before the page is on
        // screen.
        if (!w || !w->isVisibleTo(this))
            continue;
        used += w->sizeHint().width();
        ++controls;
    }
    // One spacing for each control: the gaps between them and the one after the last.
    used += controls * bar->row()->spacing() + BAR.minSpace;
    const int wide = counter->sizeHint().width() + BAR.gap + exportWide->sizeHint().width();
    // With 600 used, a count of 80 and a titled button of 120, the wide form needs 600 + 80 + 8 +
    // 120 = 808; at 800 the count is hidden and the icon shows alone.
    const bool fits = used + wide <= bar->width();
    exportWide->setVisible(fits);
    counter->setVisible(fits);
    exportNarrow->setVisible(!fits);
}

void MDocsList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitExport();
    fitPanel();
}

void MDocsList::redraw()
{
    // Calls made below may lead back here. Such a nested call is dropped, not queued, so the outer
    // pass has to finish the drawing.
    if (redrawing)
        return;
    redrawing = true;
    // No value means that nothing has been read yet, which differs from an empty list; list()
    // gives an empty list for both.
    const bool shown = m->docs().has_value();
    const QList<Doc> &all = list();
    const QSet<QString> picks = sel();
    const QList<qsizetype> passes = passing();
    QList<DocRow> now;
    now.reserve(passes.size());
    QList<Doc> chosen;
    // The list as it first shows, every document passing, takes the sums the
    // index made with the list, where its documents were decoded.
    const DocsListIndex::Sums figures = listed.sumsOf(passes);
    for (const qsizetype i : passes) {
        // This must stay a reference into the cached list: the row keeps the address, and that of
        // a local copy would dangle after the loop step.
        const Doc &d = all[i];
        now.append(DocRow{&d, listed.shown(i), listed.month(i), listed.monthNumber(i)});
        if (!picks.isEmpty() && picks.contains(d.id))
            chosen.append(d);
    }

    frame()->bar()->setVisible(shown);
    frame()->panel()->setVisible(shown);
    if (!shown) {
        // An error takes the page only while there are no documents; once some are held, a failed
        // read leaves the table standing.
        if (m->error())
            showError(*m->error(), [this] { m->load(); });
        else
            showLoading();
    } else if (now.isEmpty()) {
        // If the list has documents but no row passes, the filters or the search hid them all,
        // which calls for other words than a list with nothing in it.
        showEmpty(!all.isEmpty() ? QStringLiteral("לא נמצאו מסמכים")
                  : draftsOnly    ? QStringLiteral("אין טיוטות")
                                  : QStringLiteral("עוד לא הופקו מסמכים"));
    } else {
        MDeskTable *t = tableFor([this] { return makeTable(); });
        t->setRows(now);
        t->setSel(picks);
        // Older pages are offered on the income screen only, while the server holds more.
        if (!draftsOnly && m->more()) {
            // A footer button already there is kept and only retitled, so the button that was
            // pressed is the one that then shows the loading text.
            auto *older = qobject_cast<MDeskSmallBtn *>(t->footer());
            if (!older) {
                older = new MDeskSmallBtn(QString(), std::nullopt, false, false, [this] { m->loadOlder(); });
                t->setFooter(older);
            }
            older->setTitle(m->loadingOlder() ? QStringLiteral("טוענים…") : QStringLiteral("מסמכים ישנים יותר"));
        } else if (t->footer()) {
            t->setFooter(nullptr);
        }
    }
    const Decimal &rowsSum = figures.shekels;
    if (shown) {
        refreshBar(int(now.size()), int(all.size()));
        refreshPanel(chosen, now, figures);
    }

    QStringList ids;
    for (const Doc &d : chosen)
        ids.append(d.id);
    // The loading view and the error box publish nothing for the tab.
    const QString before = statusText();
    // The first text counts the whole list and the status line the passing rows: with 40 documents
    // and 12 passing, they give 40 and 12.
    if (shown)
        publish(draftsOnly ? I18n::plural(all.size(), QStringLiteral("טיוטה אחת"), QStringLiteral("{0} טיוטות"))
                           : I18n::plural(all.size(), QStringLiteral("מסמך אחד"), QStringLiteral("{0} מסמכים")),
                statusLine(int(now.size()), chosen, rowsSum), barActs(chosen), ids.join(u','));
    else
        publish(std::nullopt, std::nullopt, std::nullopt, QString());
    // Sent only when the text really differs, whereas stateChanged follows every completed redraw.
    if (statusText() != before)
        Q_EMIT statusTextChanged();
    // Cleared before stateChanged goes out, so a listener that sets a filter gets its redraw
    // instead of being dropped.
    redrawing = false;
    Q_EMIT stateChanged();
}

// Brings the sheet in line with linkIds, which the caller changes first: set, it opens a new
// sheet; empty, it only closes the old one. Either way the table's active state is worked out
// again.
void MDocsList::showLinkSheet()
{
    // The closing callback can run from inside the sheet, so the sheet is hidden at once but
    // deleted later, when control is back in the event loop.
    if (sheet) {
        sheet->hide();
        sheet->deleteLater();
        sheet = nullptr;
    }
    if (table())
        table()->setActive(DeskEnv::deskActive(this) && !linkIds);
    if (!linkIds)
        return;
    QPointer<MDocsList> self(this);
    sheet = new MLinkSheet(
        app, *linkIds,
        [self] {
            if (!self)
                return;
            // Reset before the call, which then discards this sheet, makes the table active again
            // if the desk is, and opens no new one.
            self->linkIds.reset();
            self->showLinkSheet();
        },
        [self] {
            if (!self)
                return;
            self->setSel({});
        },
        this);
    sheet->show();
    sheet->raise();
}
