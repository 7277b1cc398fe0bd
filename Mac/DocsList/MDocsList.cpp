/*
 * Shows the business's documents, or its drafts, in a desk table under a search box. The DocsModel
 * is the source: its change signals all lead to redraw, which works out the rows afresh and puts
 * either a table or a message into the frame. Typing and picking go through setQuery and setSel,
 * which store the new state, bring the widget into line and redraw. Both return early on an
 * unchanged value, and that ends the loop when a widget reports back the value it was just given.
 */
#include "Mac/DocsList/MDocsList.h"

#include "Core/LocalDate.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/docs/DocsListLogic.h"
#include "Core/ui/docs/DocsModel.h"
#include "Mac/Desk/MDeskBar.h"
#include "Mac/Desk/MDeskEmpty.h"
#include "Mac/Desk/MDeskList.h"
#include "Mac/Desk/MDeskSearch.h"
#include "Mac/Desk/MDeskSmallBtn.h"
#include "Mac/DeskTable/MDeskChip.h"
#include "Mac/DeskTable/MDeskTable.h"
#include "Mac/Palette.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"

#include <QCollator>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A written number wins over the numeric one, and a document with neither shows a dash.
QString numberCell(const Doc &d)
{
    if (d.numberText)
        return *d.numberText;
    if (d.number)
        return QString::number(*d.number);
    return QStringLiteral("—");
}

// Turns an ISO date into day/month/year, so 2024-03-07 reads 07/03/2024; a missing or unreadable
// date gives a dash.
QString dateCell(const Doc &d)
{
    const auto date = parseIso(d.issueDate);
    if (!date)
        return QStringLiteral("—");
    return pad0(date->dayOfMonth(), 2) + u'/' + pad0(date->monthValue(), 2) + u'/' + pad0(date->year(), 4);
}

} // namespace

// The search box is made inside the frame, so frame has to stay declared before searchBox in the
// class: members are initialised in declaration order. The last redraw gives the frame its first
// content before any signal arrives.
MDocsList::MDocsList(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(app), router(router), draftsOnly(screen.kind() == MScreen::Kind::drafts),
      m(new DocsModel(app, this)), frame(new MDeskList(this)),
      searchBox(new MDeskSearch(QStringLiteral("חיפוש מסמכים"), frame))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(frame);
    frame->bar()->addWidget(searchBox);
    frame->bar()->addStretch();

    connect(searchBox, &MDeskSearch::textChanged, this, &MDocsList::setQuery);
    connect(m, &DocsModel::docsChanged, this, &MDocsList::redraw);
    connect(m, &DocsModel::olderChanged, this, &MDocsList::redraw);
    connect(m, &DocsModel::errorChanged, this, &MDocsList::redraw);
    connect(m, &DocsModel::moreChanged, this, &MDocsList::redraw);
    connect(m, &DocsModel::loadingOlderChanged, this, &MDocsList::redraw);
    // A new revision of the app's data reloads the model, and the list then follows through the
    // model's own signals.
    connect(&app, &AppModel::revisionChanged, m, &DocsModel::load);
    redraw();
    // The first appearance loads once per model; later appearances do not.
    QTimer::singleShot(0, this, [this] {
        if (!m->started) {
            m->started = true;
            m->load();
        }
    });
}

MDocsList::~MDocsList() = default;

// The new text is stored before the box is updated, so the textChanged that may come back finds
// nothing to do. Local filtering happens at once in redraw; the server is asked as well only while
// it holds documents that are not loaded here.
void MDocsList::setQuery(const QString &query)
{
    if (query == search)
        return;
    search = query;
    if (searchBox->text() != query)
        searchBox->setText(query);
    if (m->more())
        m->searchServer(query);
    redraw();
}

// Called by the table when the user picks and by code that sets the picks, so the table is touched
// only if its own selection differs.
void MDocsList::setSel(const QSet<QString> &sel)
{
    if (sel == picks)
        return;
    picks = sel;
    if (table && table->sel() != sel)
        table->setSel(sel);
    redraw();
}

QList<Doc> MDocsList::list() const
{
    QList<Doc> out;
    // Before the first load there is no list at all, which counts as empty here. The comparison
    // keeps drafts on the drafts screen and everything else on the other: an issued document on
    // the drafts screen gives false == true and is dropped.
    for (const Doc &d : m->shown().value_or(QList<Doc>()))
        if ((d.status == u"draft") == draftsOnly)
            out.append(d);
    return out;
}

QList<Doc> MDocsList::rows() const
{
    // The search text is the one filter this screen sets; the other arguments are left empty.
    return filterDocs(list(), {}, {}, search, std::nullopt, {}, std::nullopt, std::nullopt);
}

// Goes through rows() rather than the ids in picks, so a picked document that the search hides is
// neither counted nor summed in the status line.
QList<Doc> MDocsList::picked() const
{
    QList<Doc> out;
    for (const Doc &d : rows())
        if (picks.contains(d.id))
            out.append(d);
    return out;
}

// A shekel total is added as it is and a foreign one is multiplied by its document's rate: 100 ILS
// plus 50 USD at a rate of 3.6 gives 100 + 180 = 280. No documents give the zero a fresh Decimal
// holds.
Decimal MDocsList::sumIls(const QList<Doc> &docs)
{
    Decimal sum;
    for (const Doc &d : docs) {
        const Decimal shown = shownTotal(d);
        sum += d.currency == u"ILS" ? shown : shown * d.currencyRate;
    }
    return sum;
}

QString MDocsList::sumText(const QList<Doc> &docs)
{
    return money(sumIls(docs), u"ILS");
}

// Starts with the number of rows shown. With picks it goes on with their count and sum, without
// picks with the sum of the shown rows, so the amount covers either the picks or the rows, not
// both.
QString MDocsList::statusLine(const QList<Doc> &rows, const QList<Doc> &picked)
{
    QStringList parts{I18n::t(QStringLiteral("מוצגים {0}"), {QString::number(rows.size())})};
    if (!picked.isEmpty()) {
        parts.append(I18n::t(QStringLiteral("נבחרו {0}"), {QString::number(picked.size())}));
        parts.append(sumText(picked));
    } else {
        parts.append(I18n::t(QStringLiteral("סך הכול {0}"), {sumText(rows)}));
    }
    return parts.join(QStringLiteral("  ·  "));
}

QWidget *MDocsList::content() const
{
    return frame->table();
}

// Makes a table with its columns, grouping and handlers but no rows; redraw places it in the frame
// and fills it. The two screens give their tables different names.
MDeskTable *MDocsList::makeTable()
{
    auto *t = new MDeskTable(draftsOnly ? QStringLiteral("drafts") : QStringLiteral("docs"));
    // The muted colour is for unselected rows; a selected one gets no colour from here.
    const auto soft = [](bool selected) -> std::optional<Color> {
        if (selected)
            return std::nullopt;
        return W::c().sub;
    };
    QList<DeskCol<Doc>> cols;
    // Sorting goes by the numeric number even where the cell shows the written one, and a document
    // without it sorts as 0.
    cols.append({QStringLiteral("num"), QStringLiteral("מספר"), 74, false,
                 [](const Doc &a, const Doc &b) { return a.number.value_or(0) < b.number.value_or(0); }, std::nullopt,
                 [](const Doc &d, bool) {
                     return DeskCell(numberCell(d), std::nullopt, Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    // ISO dates order correctly as plain text, so nothing is parsed for sorting; undated documents
    // come before dated ones in ascending order.
    cols.append({QStringLiteral("date"), QStringLiteral("תאריך"), 112, false,
                 [](const Doc &a, const Doc &b) { return a.issueDate.value_or(QString()) < b.issueDate.value_or(QString()); },
                 98,
                 [soft](const Doc &d, bool selected) {
                     return DeskCell(dateCell(d), soft(selected), Type::deskBody.px, Type::deskBody.weight, true);
                 }});
    // Compares the translated names, so the order matches the words on screen.
    cols.append({QStringLiteral("type"), QStringLiteral("סוג"), 140, false,
                 [](const Doc &a, const Doc &b) { return I18n::t(a.typeName) < I18n::t(b.typeName); }, 86,
                 [soft](const Doc &d, bool selected) { return DeskCell(I18n::t(d.typeName), soft(selected)); }});
    cols.append({QStringLiteral("client"), QStringLiteral("לקוח"), std::nullopt, false,
                 [](const Doc &a, const Doc &b) {
                     // Made once and kept, since a sort calls this many times; it compares names
                     // by the locale's rules, not by character code.
                     static const QCollator collator;
                     return collator.compare(a.clientName, b.clientName) < 0;
                 },
                 std::nullopt, [](const Doc &d, bool) { return DeskCell(d.clientName); }});
    cols.append({QStringLiteral("amount"), QStringLiteral("סכום"), 120, true,
                 [](const Doc &a, const Doc &b) { return shownTotal(a) < shownTotal(b); }, 120,
                 [](const Doc &d, bool) {
                     return DeskCell(money(shownTotal(d), d.currency), std::nullopt, Type::deskBody.px,
                                     Type::deskBody.weight, true);
                 }});
    cols.append({QStringLiteral("status"), QStringLiteral("סטטוס"), 96, false,
                 [](const Doc &a, const Doc &b) {
                     // The status depends on the day, so it is worked out at the time of sorting
                     // or painting and not stored with the row.
                     const LocalDate today = israelToday();
                     return I18n::t(statusOf(a, today).text) < I18n::t(statusOf(b, today).text);
                 },
                 84, [](const Doc &d, bool) {
                     const StatusLabel label = statusOf(d, israelToday());
                     DeskCell cell;
                     cell.text = I18n::t(label.text);
                     // The label is captured by value because painting happens after this function
                     // has returned.
                     cell.paint = [label](QPainter &p, const QRectF &box, const DeskCellState &state) {
                         MDeskChip::paint(p, box, label.text, label.tone, state.rtl);
                     };
                     return cell;
                 }});
    t->setCols(cols);
    // The first seven characters of an ISO date are its year and month: 2024-03-07 falls in group
    // 2024-03. Undated documents share one group, whose key is not a month and so gets the "no
    // date" heading below.
    t->setGroup<Doc>([](const Doc &d) { return d.issueDate.value_or(QString()).left(7); });
    t->setGroupName([](const QString &key) {
        if (const auto month = YearMonth::parseOrNull(key))
            return I18n::t(monthLabel(*month));
        return I18n::t(QStringLiteral("בלי תאריך"));
    });
    t->setOpen<Doc>([this](const Doc &d, bool newTab) {
        const MScreen target = d.status == u"draft" ? MScreen::of(MScreen::Kind::editor, d.id)
                                                     : MScreen::of(MScreen::Kind::doc, d.id);
        if (newTab)
            router.newTab(target);
        else
            router.go(target);
    });
    connect(t, &MDeskTable::selChanged, this, &MDocsList::setSel);
    return t;
}

// Brings the frame, the footer and the status text in line with the model, the search and the
// picks. Safe to call repeatedly: an existing table is kept and refilled, and is replaced only
// when there is nothing to list.
void MDocsList::redraw()
{
    const std::optional<QList<Doc>> shown = m->shown();
    const QList<Doc> all = list();
    const QList<Doc> now = rows();
    searchBox->setVisible(shown.has_value());
    if (!shown) {
        // The pointer is cleared before the frame gets its new content, so setSel cannot reach a
        // table that is no longer shown.
        table = nullptr;
        frame->setTable(new MDeskEmpty(m->error() ? *m->error() : QStringLiteral("טוענים…")));
    } else if (now.isEmpty()) {
        table = nullptr;
        // If this screen has documents but none passes the search, the message says nothing was
        // found; if it has none, the message depends on the screen.
        const QString empty = !all.isEmpty() ? QStringLiteral("לא נמצאו מסמכים")
                              : draftsOnly    ? QStringLiteral("אין טיוטות")
                                              : QStringLiteral("עוד לא הופקו מסמכים");
        frame->setTable(new MDeskEmpty(empty));
    } else {
        if (!table) {
            table = makeTable();
            frame->setTable(table);
        }
        table->setRows(now);
        table->setSel(picks);
        // Older pages are offered on the income screen only, while the server holds more.
        if (!draftsOnly && m->more()) {
            // The button already in the footer is reused: pressing it starts a load whose signal
            // leads back here, and then only its title has to change.
            auto *older = qobject_cast<MDeskSmallBtn *>(table->footer());
            if (!older) {
                older = new MDeskSmallBtn(QString(), std::nullopt, false, false, [this] { m->loadOlder(); });
                table->setFooter(older);
            }
            older->setTitle(m->loadingOlder() ? QStringLiteral("טוענים…") : QStringLiteral("מסמכים ישנים יותר"));
        } else if (table->footer()) {
            table->setFooter(nullptr);
        }
    }
    // Stays empty until documents have arrived; listeners are told only when the wording really
    // changes.
    const QString line = shown ? statusLine(now, picked()) : QString();
    if (line != status) {
        status = line;
        Q_EMIT statusTextChanged();
    }
}
