/*
 * Draws one page of the books year from what BooksModel holds, with the layout chosen by the
 * model's kind key. A change of data runs redraw(), which forgets the old buttons and sets a new
 * column holding the content, an error or a loading sign. content() makes a body with a vertical
 * box and hands it to one builder per kind, which adds its cards through boxOf(). Presses go the
 * other way, to the model, the router or a sheet. The sheets are held apart from the body, and
 * replies that may outlast the page reach it through a QPointer.
 */
#include "Desktop/Books/MBookList.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/books/BooksKit.h"
#include "Desktop/Books/BookRows.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Books/MBankSheet.h"
#include "Desktop/Books/MBookAccountSheet.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MTh.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// The trial balance's figure columns: opening, debit, credit, closing.
QStringList trialHeads()
{
    // The order must match the opening, debit, credit and closing values that figures() lays out
    // in trial(): heads and cells are paired by position alone.
    return {QStringLiteral("יתרת פתיחה"), I18n::inContext(u"debit", QStringLiteral("חובה")), QStringLiteral("זכות"),
            QStringLiteral("יתרת סגירה")};
}

MCard *card()
{
    return new MCard(booksStyle().cardPad);
}

// The cast is unchecked, so this is only for widgets whose layout is a QVBoxLayout, such as the
// body made in content(). A widget with no layout gives null, which the callers would dereference.
QVBoxLayout *boxOf(QWidget *w)
{
    return static_cast<QVBoxLayout *>(w->layout());
}

QString yearText(qint64 y)
{
    // QString::number puts no group separators in, so 2026 stays "2026" and is not written like an
    // amount.
    return QString::number(y);
}

} // namespace

// The kind is worked out twice because the base class is built before m exists. The title is
// dereferenced unchecked, so the screen's id must lead to a kind that has one.
MBookList::MBookList(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : BookPage(app, router, *bookListTitle(bookListKind(screen.id())), parent),
      m(new BooksModel(app, bookListKind(screen.id())))
{
    // The signals are connected before load() is called, so that nothing the model reports from
    // the first read is missed.
    connect(m.get(), &BooksModel::dataChanged, this, &MBookList::redraw);
    connect(m.get(), &BooksModel::busyChanged, this, &MBookList::busyChanged);
    // Gives the page a body before the first read is asked for.
    redraw();
    // Drawn again from what the page holds: the words it put together follow a
    // change of the language.
    Kit::redoOnLang(this, [this] { redraw(); });
    m->load();
}

// The sheets' callbacks use m and the sheet pointers. Left to the base class as child widgets, the
// sheets would go after those members were destroyed; here they go while the members still stand.
MBookList::~MBookList()
{
    closeSheets();
}

// Only the model learns of the new filter. The chips are marked from m->filter() when entries()
// next builds them.
void MBookList::setFilter(const QString &key)
{
    m->setFilter(key);
}

void MBookList::busyChanged()
{
    // Both pointers are null for a kind that has no such button, or while an error or loading sign
    // is shown. The new-account button is left out: it only opens a sheet.
    for (MBtn *b : {moreBtn, closeBtn}) {
        if (b)
            b->setBusy(m->busy());
    }
}

void MBookList::openLedger(const QString &id)
{
    router.go(MScreen::bookLedger(id));
}

// Deletes at once, so it must not be reached from a callback that a sheet is still running;
// dropSheet() is for that case. With no sheet open the pointers are null and the deletes do
// nothing.
void MBookList::closeSheets()
{
    delete accountSheetView.data();
    delete bankSheetView.data();
}

namespace {

// Lets a sheet go once the call that reported from it has returned.
template<class Sheet>
void dropSheet(QPointer<Sheet> &sheet)
{
    // The callback was called by the sheet itself, so deleting it here would destroy an object
    // whose code is still on the stack. deleteLater() waits for the event loop.
    if (sheet)
        sheet->deleteLater();
    // Cleared now rather than when the sheet dies, so accountSheet() and bankSheet() give null
    // straight away and closeSheets() does not delete a sheet already on its way out.
    sheet.clear();
}

} // namespace

void MBookList::openNewAccount()
{
    // At most one sheet is open at a time, of either sort, so both are closed before a new one is
    // made.
    closeSheets();
    accountSheetView = new MBookAccountSheet(
        app, [this] { dropSheet(accountSheetView); },
        [this](const QString &) {
            // The id of the new account is not needed here: the whole list is read again and
            // brings the account with it.
            dropSheet(accountSheetView);
            m->load();
        },
        this);
}

void MBookList::openBankLine(const BookList::BankLine &line)
{
    closeSheets();
    bankSheetView = new MBankSheet(
        app, line, [this] { dropSheet(bankSheetView); },
        // A booking may end after the list went: only a list still there reads again.
        [self = QPointer<MBookList>(this)] {
            // The check comes before any use of self, for the sheet pointer and the model belong
            // to the page and are gone with it.
            if (!self)
                return;
            dropSheet(self->bankSheetView);
            self->m->load();
        },
        this);
}

void MBookList::redraw()
{
    // An overview in hand wins over an error: the error is drawn only while there is no year to
    // show, and the loading sign only when there is neither.
    const std::optional<BooksYear> &ov = m->data().year;
    const QString kindKey = m->kind();
    QString title = I18n::t(*bookListTitle(kindKey));
    // The close page and the bank lines keep the bare title. The others add the year shown, for
    // example the title followed by " · 2026", once the overview says there is one.
    if (kindKey != u"close" && kindKey != u"bank" && ov && ov->hasYear)
        title += QStringLiteral(" · ") + yearText(ov->year);
    setTitle(title);
    // These buttons belong to the body about to be replaced. They are cleared before content()
    // runs, so a kind that makes no such button leaves null and busyChanged() cannot reach an old
    // one.
    moreBtn = nullptr;
    newAccountBtn = nullptr;
    closeBtn = nullptr;

    auto *col = new BookColumn;
    if (ov)
        col->add(content(*ov));
    else if (const auto &err = m->data().error)
        col->add(new MError(*err));
    else
        col->add(new MLoading);
    setBody(col);
}

// The box layout must be in place before a builder is called, since each one adds to it through
// boxOf(). The builder gets the overview as well, though most of the figures come from the model's
// list.
QWidget *MBookList::content(const BooksYear &o)
{
    const QString kindKey = m->kind();
    auto *body = new QWidget;
    auto *box = new QVBoxLayout(body);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(booksStyle().columnGap);
    // The close page has no year picker: it works on the year named in canClose, not on the year
    // being looked at.
    if (kindKey != u"close")
        box->addWidget(new BookYears(o.years, o.year, [this](qint64 y) { m->pickYear(y); }));
    // The last branch takes whatever key is not named above it, so a new kind without a branch of
    // its own would be drawn as bank lines.
    if (kindKey == u"entries")
        entries(body, o);
    else if (kindKey == u"accounts")
        accounts(body, o);
    else if (kindKey == u"trial")
        trial(body, o);
    else if (kindKey == u"pnl" || kindKey == u"balance")
        groups(body, o);
    else if (kindKey == u"close")
        yearClose(body, o);
    else
        bank(body, o);
    return body;
}

// ---- Journal entries ----

QString MBookList::entryTitle(const BookEntryRow &e)
{
    // Details were typed by someone and are shown as they are; the kind's name is a fixed phrase
    // and is translated.
    return e.details.isEmpty() ? I18n::t(e.kindName) : e.details;
}

QString MBookList::entrySub(const BookEntryRow &e)
{
    QString sub = u'#' + QString::number(e.number) + QStringLiteral(" · ") + bookDate(e.date) + QStringLiteral(" · ") +
                  I18n::t(e.kindName);
    // A value of 1 or more marks an entry that was reversed. Entry 12 with reversedBy 15 reads
    // "#12", its date, its kind and then the word for cancelled; with 0 the line ends at the kind.
    if (e.reversedBy >= 1)
        sub += QStringLiteral(" · ") + I18n::t(QStringLiteral("בוטלה"));
    return sub;
}

// The three callbacks outlive this call, so each captures the list by value. QList shares its data
// between copies, so this does not triple the rows. An empty list gets a line of text and a row
// widget with no rows.
QWidget *MBookList::entriesCard(const QList<BookEntryRow> &list, std::function<void(QString)> open)
{
    const BooksStyle &s = booksStyle();
    auto *c = card();
    if (list.isEmpty())
        c->addWidget(bookText(QStringLiteral("אין פקודות בשנה הזו"), s.text, W::c().muted));
    // The rows, painted as they come into sight: a journal page may hold thousands.
    c->addWidget(new BookRows(
        int(list.size()), s.rowMinH, false,
        [list](QPainter &p, const BookRowBox &b, int i) {
            const BooksStyle &st = booksStyle();
            const BookEntryRow &e = list[i];
            const QString amount = money(e.total);
            // The amount is measured first, in the font it is painted with, because the title and
            // sub line get only the width it leaves.
            const qreal amountW = Kit::tabularWidth(amount, Kit::pageFont(st.figure, Type::SEMIBOLD));
            // A row 600 wide with a 90 wide amount and gaps of 12 and 10 would leave 488 for the
            // words. A row narrower than its amount gives 0, not a negative width.
            const qreal textW = std::max<qreal>(0, b.row.width() - amountW - st.amountGap - st.rowGap);
            const QFontMetricsF head(Kit::font(st.rowTitle));
            const QFontMetricsF under(Kit::font(st.rowSub));
            const qreal total = head.height() + st.subGap + under.height();
            // Centres the two text lines as one block. With heights of 20 and 16, a gap of 4 and
            // the row's centre at 30, the block is 40 high, the title starts at 10 and the sub
            // line at 34.
            const qreal top = b.row.center().y() - total / 2;
            QRectF titleCell = b.cell(0, textW);
            titleCell.setTop(top);
            titleCell.setHeight(head.height());
            QRectF subCell = b.cell(0, textW);
            subCell.setTop(top + head.height() + st.subGap);
            subCell.setHeight(under.height());
            p.setPen(QColor(W::c().ink));
            bookPaintText(p, titleCell, entryTitle(e), st.rowTitle, b.rtl);
            p.setPen(QColor(W::c().muted));
            bookPaintText(p, subCell, entrySub(e), st.rowSub, b.rtl);
            p.setPen(QColor(W::c().ink));
            bookPaintFigure(p, b.tail(0, amountW), amount, st.figure, Type::SEMIBOLD, true, b.rtl);
        },
        [list](int i) -> QString {
            // Puts into one string the same title, sub line and amount that the painter draws, so
            // the two callbacks have to be changed together.
            const BookEntryRow &e = list[i];
            return entryTitle(e) + u' ' + entrySub(e) + u' ' + money(e.total);
        },
        [list, open](int i) { open(list[i].id); }, QStringLiteral("פקודות יומן")));
    return c;
}

void MBookList::entries(QWidget *into, const BooksYear &o)
{
    const BooksStyle &s = booksStyle();
    QList<QWidget *> chips;
    for (const BookPair &f : BOOK_FILTERS) {
        auto *chip = new BookChip(f.second, f.first == m->filter(), s.filter, s.filterPad, s.filterH, false);
        // The handler runs long after the loop, so it keeps its own copy of the key.
        const QString key = f.first;
        chip->setAction([this, key] { setFilter(key); });
        chips.append(chip);
    }
    chips.append(nullptr);
    boxOf(into)->addWidget(bookHBox(chips, s.chipGap));

    const QList<BookEntryRow> held = m->entries();
    boxOf(into)->addWidget(entriesCard(held, [this](const QString &id) { router.go(MScreen::bookEntry(id)); }));

    const qint64 year = o.year;
    QList<QWidget *> actions;
    if (m->hasMore()) {
        // The newest page read decides the total, and the first page does while no further one was
        // read. hasMore() must mean that one of them is held, since the optional is dereferenced
        // unchecked.
        const std::optional<BookList> &deciding = m->data().lastPage ? m->data().lastPage : m->data().list;
        // The label counts what is held against that total: 50 rows held of 120 gives "50" and
        // "120" in the two places.
        moreBtn = new MBtn(I18n::t(QStringLiteral("עוד פקודות ({0} מתוך {1})"),
                                   {QString::number(held.size()), QString::number(deciding->total)}),
                           MBtnKind::grey, [this] { m->more(); });
        // A redraw can fall in the middle of a read. The new button then has to take the busy
        // state by itself, because the signal for it was sent before the button existed.
        moreBtn->setBusy(m->busy());
        actions.append(moreBtn);
    }
    // Printing is offered only when the first page has entries; with no further page either, the
    // row of actions is left out altogether.
    if (m->data().list && !m->data().list->entries.isEmpty()) {
        actions.append(new MBkPdfButton(app, QStringLiteral("יומן להדפסה (PDF)"), QStringLiteral("Journal.pdf"),
                                        BooksStore::Pdf::journal, year));
    }
    if (!actions.isEmpty()) {
        actions.append(nullptr);
        boxOf(into)->addWidget(bookHBox(actions, s.actionGap));
    }
}

// ---- Account index ----

void MBookList::accounts(QWidget *into, const BooksYear &o)
{
    const BooksStyle &s = booksStyle();
    // Before the kind's own reply is held there is no list, and an empty one stands in for it: no
    // cards, only the actions below.
    const QList<BookAccount> kept = bookIndexAccounts(m->data().list ? m->data().list->accounts : QList<BookAccount>());
    // The cards follow the order of BOOK_KINDS, and the accounts inside a card keep the order they
    // came in. An account whose kind is not in that table lands in no card.
    for (const BookPair &kind : BOOK_KINDS) {
        QList<BookAccount> inKind;
        for (const BookAccount &a : kept) {
            if (a.kind == kind.first)
                inKind.append(a);
        }
        // A kind with no accounts gets no card, not even its heading.
        if (inKind.isEmpty())
            continue;
        auto *c = card();
        c->addWidget(new MCardHead(kind.second));
        for (qsizetype i = 0; i < inKind.size(); ++i) {
            if (i > 0)
                c->addWidget(new MRowLine);
            const BookAccount &a = inKind[i];
            // The account refers into inKind, which is gone after this turn of the loop, so the
            // press handler keeps a copy of the id.
            const QString id = a.id;
            c->addWidget(new BookRow({a.label(), a.sectionName, money(a.balance), false, true, false,
                                    [this, id] { openLedger(id); }}));
        }
        boxOf(into)->addWidget(c);
    }
    QList<QWidget *> actions;
    // Without the permission the button is not made and newAccountBtn stays null, as redraw() left
    // it.
    if (app.hasPermission(QStringLiteral("books.edit"))) {
        newAccountBtn = new MBtn(QStringLiteral("כרטיס חדש"), MBtnKind::grey, [this] { openNewAccount(); });
        actions.append(newAccountBtn);
    }
    actions.append(new MBkPdfButton(app, QStringLiteral("כרטסת של כל הכרטיסים להדפסה (PDF)"),
                                    QStringLiteral("Ledger.pdf"), BooksStore::Pdf::ledger, o.year));
    actions.append(nullptr);
    boxOf(into)->addWidget(bookHBox(actions, s.actionGap));
}

// ---- Trial balance ----

QWidget *MBookList::okLine(bool balanced) const
{
    // The flag comes from the reply; nothing is added up here to test it.
    MText *words = bookText(balanced ? I18n::inContext(u"books", QStringLiteral("מאוזן")) : QStringLiteral("לא מאוזן"),
                            booksStyle().rowTitle, balanced ? W::c().ok : W::c().warn);
    // Balanced words are wrapped in a line with a tick, unbalanced ones stand alone. The minimum
    // height is set on whichever widget goes out, so both cases take the same least room.
    QWidget *t = balanced ? tickedLine(words, false) : words;
    t->setMinimumHeight(booksStyle().totalMinH);
    return t;
}

void MBookList::trial(QWidget *into, const BooksYear &o)
{
    const BooksStyle &s = booksStyle();
    // A copy, or an empty BookList while no reply is held, so the code below can read its members
    // without testing an optional.
    const BookList d = m->data().list.value_or(BookList());
    auto *c = card();
    auto *head = new QWidget;
    auto *hl = new QHBoxLayout(head);
    hl->setContentsMargins(0, 0, 0, s.headPadBelow);
    hl->setSpacing(s.cellGap);
    // The name column takes all the spare width and each figure column has one fixed width. The
    // rows below use the same widths and the same gap, which keeps figures under their heads.
    hl->addWidget(bookHead(QStringLiteral("כרטיס"), 0), 1);
    for (const QString &title : trialHeads())
        hl->addWidget(bookHead(title, s.wideFigureW));
    c->addWidget(head);
    c->addWidget(new MRowLine);
    const QList<BookTrialRow> &list = d.trial;
    if (list.isEmpty()) {
        c->contentLayout()->addSpacing(s.emptyAbove);
        c->addWidget(bookText(QStringLiteral("אין תנועות בשנה הזו"), s.text, W::c().muted));
    }
    const auto figures = [&](QHBoxLayout *row, const BookTrialRow &from, qreal weight) {
        // Pointers avoid copying the four values. The order is that of trialHeads(), and the
        // totals row goes through here too, so a new column needs a change in both places.
        for (const Decimal *value : {&from.opening, &from.debit, &from.credit, &from.closing}) {
            row->addWidget(bookFigureCell(new MAmount(bookPlain(*value), s.figure, weight, W::c().ink), s.wideFigureW), 0,
                           Qt::AlignVCenter);
        }
    };
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            c->addWidget(new MRowLine);
        const BookTrialRow &r = list[i];
        auto *cells = new QWidget;
        cells->setMinimumHeight(s.lineMinH);
        auto *row = new QHBoxLayout(cells);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(s.cellGap);
        row->addWidget(bookText(r.code + QStringLiteral(" · ") + r.name, s.cell, W::c().ink, true), 1, Qt::AlignVCenter);
        figures(row, r, Type::REGULAR);
        // The list lives in d, which ends with this call, so the handler takes the id by value.
        const QString id = r.id;
        c->addWidget(new BookHit(cells, [this, id] { openLedger(id); }));
    }
    c->addWidget(new MRowLine);
    auto *sum = new QWidget;
    sum->setMinimumHeight(s.totalMinH);
    auto *sl = new QHBoxLayout(sum);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(s.cellGap);
    sl->addWidget(bookText(QStringLiteral("סה״כ"), s.rowTitle.at(Type::BOLD), W::c().ink), 1, Qt::AlignVCenter);
    // The totals are the ones in the reply, not a sum of the rows above.
    figures(sl, d.trialTotals, Type::BOLD);
    c->addWidget(sum);
    c->addWidget(okLine(d.balanced));
    boxOf(into)->addWidget(c);

    boxOf(into)->addWidget(new MBkPdfButton(app, QStringLiteral("מאזן בוחן להדפסה (PDF)"),
                                            QStringLiteral("TrialBalance.pdf"), BooksStore::Pdf::trial, o.year),
                           0, Qt::AlignLeading);
}

// ---- Profit and loss, balance sheet ----

void MBookList::groups(QWidget *into, const BooksYear &)
{
    const BooksStyle &s = booksStyle();
    const BookList d = m->data().list.value_or(BookList());
    // Both reports share the group cards. Profit and loss then ends with its result, the balance
    // sheet with its two totals and the sections.
    const bool pnl = m->kind() == u"pnl";
    auto *row = new QWidget;
    auto *rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(s.groupGap);
    // The groups stand side by side with equal stretch. Aligned to the top, a short group keeps
    // its own height beside a long one.
    for (const BookReportGroup &g : d.groups) {
        auto *c = card();
        c->addWidget(new MCardHead(g.title));
        if (g.rows.isEmpty())
            c->addWidget(bookText(QStringLiteral("אין"), s.text, W::c().muted));
        for (const BookReportRow &r : g.rows) {
            const QString id = r.id;
            // A row with an id is an account and opens its ledger. A row without one has no ledger
            // to open, so it gets its name and amount and no press handler.
            if (!id.isEmpty()) {
                // Section numbers are shown in profit and loss only. On the balance sheet the
                // value is forced to 0, which passes no text, as does an account with no section.
                const qint64 section = pnl ? r.section : 0;
                c->addWidget(new BookRow({r.code + QStringLiteral(" · ") + r.name,
                                        section >= 1 ? std::optional<QString>(QString::number(section)) : std::nullopt,
                                        money(r.amount), false, true, false, [this, id] { openLedger(id); }}));
            } else {
                c->addWidget(new BookRow({r.name, std::nullopt, money(r.amount)}));
            }
            // The line follows every row, the last one too, because the group's total always comes
            // below it.
            c->addWidget(new MRowLine);
        }
        c->addWidget(new BookRow({I18n::t(QStringLiteral("סה״כ")) + u' ' + I18n::t(g.title), std::nullopt,
                                money(g.total), true, true}));
        rl->addWidget(c, 1, Qt::AlignTop);
    }
    boxOf(into)->addWidget(row);

    if (pnl) {
        const Decimal profit = d.profit;
        auto *c = card();
        // The word carries the sign and the amount is shown without it: a result of -500 reads as
        // a loss of 500. Zero is not negative and counts as a profit.
        c->addWidget(new BookRow({profit.isNegative() ? QStringLiteral("הפסד") : QStringLiteral("רווח"), std::nullopt,
                                money(profit.abs()), true}));
        boxOf(into)->addWidget(c);
        return;
    }
    auto *c = card();
    c->addWidget(new BookRow({QStringLiteral("סה״כ נכסים"), std::nullopt, money(d.totalAssets), true}));
    c->addWidget(new MRowLine);
    c->addWidget(new BookRow({QStringLiteral("סה״כ התחייבויות והון"), std::nullopt, money(d.totalClaims), true}));
    c->addWidget(okLine(d.balanced));
    boxOf(into)->addWidget(c);
    const QList<BookList::Section> &sections = d.sections;
    // The card by sections appears only when the reply has some.
    if (!sections.isEmpty()) {
        auto *sc = card();
        sc->addWidget(new MCardHead(QStringLiteral("לפי סעיפי 6111"), QStringLiteral("טופס 6111")));
        for (qsizetype i = 0; i < sections.size(); ++i) {
            if (i > 0)
                sc->addWidget(new MRowLine);
            const BookList::Section &sec = sections[i];
            sc->addWidget(new BookRow({bookSectionTitle(sec.code, sec.name), std::nullopt, money0(sec.amount), false, true}));
        }
        boxOf(into)->addWidget(sc);
    }
}

// ---- Year close ----

void MBookList::yearClose(QWidget *into, const BooksYear &o)
{
    const BooksStyle &s = booksStyle();
    // Holds the year that may be closed next; below 1 means there is none, and the page then
    // explains when a year can be closed instead of offering the button.
    const qint64 canClose = o.canClose;
    auto *c = card();
    if (canClose < 1) {
        c->addWidget(bookText(QStringLiteral("אפשר לסגור שנה אחרי שהיא נגמרת, כל שנה בתורה."), s.text, W::c().sub, false, 0));
    } else {
        const QString head = I18n::t(QStringLiteral("סגירת שנת {0}"), {yearText(canClose)});
        c->addWidget(new MCardHead(head));
        // The balances pass to the following year, hence the 1 added: closing 2025 speaks of the
        // opening balances of 2026. The next paragraph counts the same way.
        c->addWidget(bookText(I18n::t(QStringLiteral("ההכנסות וההוצאות של השנה עוברות לעודפים, ויתרות הכרטיסים הן יתרות "
                                                   "הפתיחה של {0}."),
                                    {yearText(canClose + 1)}),
                            s.text, W::c().sub, true, 0));
        c->contentLayout()->addSpacing(s.paraGap);
        c->addWidget(bookText(I18n::t(QStringLiteral("אחרי הסגירה השנה נעולה: אי אפשר לרשום בה פקודות. מסמך או הוצאה של "
                                                   "השנה שיירשמו אחר כך ייכנסו ליום הראשון של {0}."),
                                    {yearText(canClose + 1)}),
                            s.text, W::c().sub, true, 0));
        c->contentLayout()->addSpacing(s.buttonAbove);
        // The year is captured by value, so the button closes the year its own label names,
        // whatever the overview says by then.
        closeBtn = new MBtn(head, MBtnKind::blue, [this, canClose] { close(canClose); });
        closeBtn->setBusy(m->busy());
        c->contentLayout()->addWidget(closeBtn, 0, Qt::AlignLeading);
    }
    boxOf(into)->addWidget(c);

    const QList<qint64> closedYears = o.closed;
    if (!closedYears.isEmpty()) {
        auto *cc = card();
        cc->addWidget(new MCardHead(QStringLiteral("שנים שנסגרו")));
        for (const qint64 y : closedYears)
            cc->addWidget(new BookRow({yearText(y), std::nullopt, I18n::t(QStringLiteral("נעולה")), false, true}));
        boxOf(into)->addWidget(cc);
    }
    // Set by closeConfirmed() when a close succeeds. It holds the year that was closed, so a reply
    // for 2025 is headed as the opening balances of 2026.
    if (const std::optional<BookClosed> &closedReply = m->data().closed) {
        const qint64 y = closedReply->year;
        auto *oc = card();
        oc->addWidget(new MCardHead(I18n::t(QStringLiteral("יתרות הפתיחה של {0}"), {yearText(y + 1)})));
        const QList<BookReportRow> &opening = closedReply->opening;
        for (qsizetype i = 0; i < opening.size(); ++i) {
            if (i > 0)
                oc->addWidget(new MRowLine);
            const BookReportRow &r = opening[i];
            oc->addWidget(new BookRow({r.code + QStringLiteral(" · ") + r.name, std::nullopt, money(r.amount), false, true}));
        }
        boxOf(into)->addWidget(oc);
    }
}

// Asks first and sends nothing itself; closeConfirmed() does the work once the question is
// answered.
void MBookList::close(qint64 year)
{
    if (m->busy())
        return;
    const QString head = I18n::t(QStringLiteral("סגירת שנת {0}"), {yearText(year)});
    bookConfirm(this,
              I18n::t(QStringLiteral("לסגור את {0}? אחרי הסגירה אי אפשר לרשום פקודות בתאריך של השנה."), {yearText(year)}),
              head, [this, year] {
                  // Tested again because the answer may come much later than the question, and
                  // other work may have begun in between.
                  if (!m->busy())
                      closeConfirmed(year);
              });
}

// Does not look at the busy state, so a caller has to test it first, as close() does. The state is
// set before the request and holds until the reply.
void MBookList::closeConfirmed(qint64 year)
{
    m->setBusy(true);
    // The close ends after the page; a page still there shows the opening balances.
    AppStores::of(app).feature<BooksStore>().closeYear(year, [self = QPointer<MBookList>(this)](std::optional<BookClosed> closed) {
        if (!self)
            return;
        self->m->setBusy(false);
        // An empty reply means no close to show: the page is only released from its busy state.
        if (closed)
            self->m->setClosed(*closed);
    });
}

// ---- Bank lines ----

void MBookList::bank(QWidget *into, const BooksYear &)
{
    const BooksStyle &s = booksStyle();
    // The first page and the further ones together, copied for the length of this call.
    const QList<BookList::BankLine> held = m->lines();
    auto *c = card();
    if (held.isEmpty())
        c->addWidget(bookText(QStringLiteral("כל תנועות הבנק בספרים"), s.text, W::c().muted));
    // Without this permission the rows are drawn with no buttons at all.
    const bool mayEdit = app.hasPermission(QStringLiteral("books.edit"));
    for (qsizetype i = 0; i < held.size(); ++i) {
        if (i > 0)
            c->addWidget(new MRowLine);
        const BookList::BankLine &l = held[i];
        // The title falls back from the name to the details and then to a fixed phrase. Only the
        // phrase is to be translated, so verbatim turns false there and nowhere else.
        QString title = l.name;
        bool verbatim = true;
        if (title.isEmpty())
            title = l.details;
        if (title.isEmpty()) {
            title = QStringLiteral("תנועת בנק");
            verbatim = false;
        }
        QString sub = bookDate(l.date) + QStringLiteral(" · ") + l.bank;
        if (l.handled)
            sub += QStringLiteral(" · ") + I18n::t(QStringLiteral("סומנה \"לא צריך מסמך\""));
        auto *texts = new QWidget;
        auto *tl = new QVBoxLayout(texts);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->setSpacing(s.subGap);
        tl->addWidget(bookText(title, s.rowTitle, W::c().ink, verbatim));
        tl->addWidget(bookText(sub, Type::caption, W::c().muted, true));
        const Decimal amount = l.amount;
        // A plus is put before amounts above zero only, to tell money in from money out; zero and
        // negative amounts stay as money() writes them.
        QList<QWidget *> cells{texts,
                               new MAmount((amount.signum() > 0 ? QStringLiteral("+") : QString()) + money(amount),
                                           s.figure, Type::SEMIBOLD, W::c().ink)};
        if (mayEdit) {
            // The handlers outlive the list copied above, so each button keeps the whole line by
            // value.
            const BookList::BankLine line = l;
            auto *book = new MBtn(QStringLiteral("רישום בכרטיס"), MBtnKind::grey, [this, line] { openBankLine(line); });
            auto *link = new MBtn(QStringLiteral("כבר בפקודה"), MBtnKind::grey, [this, line] { openBankLine(line); });
            // The object names tell the two buttons apart whatever language their labels are in.
            book->setObjectName(QStringLiteral("bookLine"));
            link->setObjectName(QStringLiteral("linkLine"));
            // Every line's buttons say the same words: a reader hears which line
            // they act on (the list is drawn again at a change of language).
            const QString which = (verbatim ? title : I18n::t(title)) + QStringLiteral(" · ") + sub;
            for (MBtn *b : {book, link}) {
                b->setAccessibleDescription(which);
                cells.append(b);
            }
        }
        QWidget *rowW = bookHBox(cells, s.rowGap);
        // Relies on bookHBox() making a QHBoxLayout. The texts in cell 0 take the spare width,
        // which pushes the amount and the buttons to the far end.
        static_cast<QHBoxLayout *>(rowW->layout())->setStretch(0, 1);
        rowW->setMinimumHeight(s.bankRowMinH);
        c->addWidget(rowW);
    }
    boxOf(into)->addWidget(c);

    // Paging works as in the journal, but the label gives no count.
    if (m->hasMore()) {
        moreBtn = new MBtn(QStringLiteral("עוד תנועות"), MBtnKind::grey, [this] { m->more(); });
        moreBtn->setBusy(m->busy());
        boxOf(into)->addWidget(moreBtn, 0, Qt::AlignLeading);
    }
}

// Null while no such sheet is open, and already null for a dropped sheet that is still waiting to
// be deleted.
MBookAccountSheet *MBookList::accountSheet() const
{
    return accountSheetView.data();
}

MBankSheet *MBookList::bankSheet() const
{
    return bankSheetView.data();
}
