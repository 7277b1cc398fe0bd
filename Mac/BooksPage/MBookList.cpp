/*
 * Draws one of the book lists, picked by kindKey: entries, accounts, trial balance, profit and
 * loss, balance sheet, year close or bank lines. load() starts readList, which reads the overview
 * and then the reply for that kind; loaded() stores both and redraw() builds the body through
 * content(). Further pages come through readPage and pile up in extra. The generation number,
 * raised by each load(), lets late answers be dropped. The year is shared through BooksStore, so a
 * change made elsewhere reloads this page too, and the two sheets report back through callbacks
 * that reload the list.
 */
#include "Mac/BooksPage/MBookList.h"

#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/UserMessage.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/books/BooksKit.h"
#include "Core/ui/books/BooksStore.h"
#include "Mac/BooksPage/BkRows.h"
#include "Mac/BooksPage/BooksKit.h"
#include "Mac/BooksPage/MBankSheet.h"
#include "Mac/BooksPage/MBookAccountSheet.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MAmount.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MCard.h"
#include "Mac/Components/MCardHead.h"
#include "Mac/Components/MError.h"
#include "Mac/Components/MLoading.h"
#include "Mac/Components/MRowLine.h"
#include "Mac/Components/MText.h"
#include "Mac/Components/MTh.h"
#include "Mac/Palette.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// These keys, the heads below and the figure loop in trial() go together by position: a key moved
// here without its head puts figures under the wrong title.
const char *const TRIAL_KEYS[] = {"opening", "debit", "credit", "closing"};
// The trial balance's figure columns, in TRIAL_KEYS' order.
QStringList trialHeads()
{
    return {QStringLiteral("יתרת פתיחה"), I18n::inContext(u"debit", QStringLiteral("חובה")), QStringLiteral("זכות"),
            QStringLiteral("יתרת סגירה")};
}

Task<void> readList(QPointer<MBookList> page, BixolApi &api, BooksStore &books, QString kind, QString filter, qint64 chosen,
                    int generation)
{
    std::optional<QString> failure;
    try {
        auto reading = api.books(chosen);
        const JObj overview = co_await std::move(reading);
        // A page that is gone must not change the shared year.
        if (!page)
            co_return;
        // With 0 in the store, the server's year is put there instead, and yearChanged starts a
        // new load through the constructor's connection, so this run ends without handing anything
        // over. When the server also answers 0, reading goes on with 0.
        if (books.year() == 0 && bkInt(overview, "year") != 0) {
            books.setYear(bkInt(overview, "year")); // keys the load for that year
            co_return;
        }
        const qint64 y = bkInt(overview, "year");
        // Stays empty for the year close, which draws from the overview alone.
        std::optional<JObj> reply;
        if (kind == u"entries") {
            auto call = api.bookEntries(y, filter, 0);
            reply = co_await std::move(call);
        } else if (kind == u"accounts") {
            auto call = api.bookAccounts(y);
            reply = co_await std::move(call);
        } else if (kind == u"trial") {
            auto call = api.bookReport(BixolApi::BookReport::Trial, y);
            reply = co_await std::move(call);
        } else if (kind == u"pnl") {
            auto call = api.bookReport(BixolApi::BookReport::Pnl, y);
            reply = co_await std::move(call);
        } else if (kind == u"balance") {
            auto call = api.bookReport(BixolApi::BookReport::Balance, y);
            reply = co_await std::move(call);
        } else if (kind == u"bank") {
            // Bank lines are read by offset, not by year; 0 is the first page.
            auto call = api.bookBank(0);
            reply = co_await std::move(call);
        }
        if (page)
            page->loaded(overview, reply, generation);
        co_return;
    } catch (...) {
        failure = bkFailure(std::current_exception());
    }
    if (page && failure)
        page->failed(*failure, generation);
}

Task<void> readPage(QPointer<MBookList> page, AppModel &app, bool bankLines, qint64 year, QString filter,
                    qint64 offset, int generation)
{
    std::optional<QString> failure;
    JObj answer;
    try {
        if (bankLines) {
            auto call = app.apiClient().bookBank(offset);
            answer = co_await std::move(call);
        } else {
            auto call = app.apiClient().bookEntries(year, filter, offset);
            answer = co_await std::move(call);
        }
    } catch (...) {
        failure = bkFailure(std::current_exception()).value_or(QString());
    }
    if (failure && !failure->isEmpty())
        app.toast(*failure);
    if (!page)
        co_return;
    // The order matters: pageLoaded() redraws while isBusy is still true, so the new button comes
    // up busy, and setBusy(false) then frees it. An answer from an older generation is dropped
    // there, yet the busy state is still cleared.
    if (!failure)
        page->pageLoaded(answer, generation);
    page->setBusy(false);
}

Task<void> closeYear(QPointer<MBookList> page, AppModel &app, qint64 year)
{
    std::optional<QString> failure;
    JObj answer;
    try {
        BixolApi &api = app.apiClient();
        // grave() gets the call as a function, so the request is made when grave() runs it, not
        // here.
        auto closing = app.grave([&api, year] { return api.bookClose(year); });
        answer = co_await std::move(closing);
    } catch (const ApiException &e) {
        failure = e.code == u"cancelled" ? QString() : userMessage(e); // a refused prompt says nothing
    } catch (...) {
        failure = bkFailure(std::current_exception()).value_or(QString());
    }
    if (failure && !failure->isEmpty())
        app.toast(*failure);
    if (!failure)
        app.toast(I18n::t(QStringLiteral("שנת {0} נסגרה"), {QString::number(year)}));
    // The year is closed on the server whether or not the page is still there, so the toasts come
    // before this test.
    if (!page)
        co_return;
    page->setBusy(false);
    if (!failure)
        page->closed(answer, year);
}

MCard *card()
{
    return new MCard(booksStyle().cardPad);
}

// Works only for a widget whose layout is a QVBoxLayout, as the body made in content() is; the
// cast itself checks nothing.
QVBoxLayout *boxOf(QWidget *w)
{
    return static_cast<QVBoxLayout *>(w->layout());
}

QString yearText(qint64 y)
{
    return QString::number(y);
}

} // namespace

// The base is built before kindKey, so the kind is worked out twice. The screen's id must be one
// that has a title, since the result is dereferenced at once.
MBookList::MBookList(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : BkPage(app, router, *bkListTitle(bkListKind(screen.id())), parent), kindKey(bkListKind(screen.id()))
{
    connect(&app.feature<BooksStore>(), &BooksStore::yearChanged, this, [this] { load(); });
    redraw();
    load();
}

// The sheets' callbacks use this page's members, so the sheets go first rather than later as
// children of the page.
MBookList::~MBookList()
{
    closeSheets();
}

// The further pages belong to the old list, so they go and the generation rises before the new
// read. reply and ov stay, so the old content remains on screen until loaded() replaces it.
void MBookList::load()
{
    extra.clear();
    nextPage.reset();
    ++generation;
    const QPointer<MBookList> self(this);
    BixolApi &api = app.apiClient();
    BooksStore &books = app.feature<BooksStore>();
    const qint64 year = books.year();
    tasks.start("load", [self, &api, &books, kind = kindKey, filter = filterKey, year, gen = generation] {
        return readList(self, api, books, kind, filter, year, gen);
    });
}

void MBookList::setFilter(const QString &key)
{
    if (key == filterKey)
        return;
    filterKey = key;
    // Drawn before the load so that the chosen chip changes at once; the rows follow with the
    // answer.
    redraw();
    load();
}

void MBookList::bumpReload()
{
    ++reload;
    load();
}

// Both parts are stored in one step, so the year in the title and the rows under it come from the
// same read.
void MBookList::loaded(const JObj &overview, const std::optional<JObj> &answer, int gen)
{
    if (gen != generation)
        return;
    reply = answer;
    ov = overview;
    err.reset();
    redraw();
}

void MBookList::failed(const QString &text, int gen)
{
    if (gen != generation)
        return;
    // redraw() shows the text only when no overview is held; otherwise the last content stays.
    err = text;
    redraw();
}

void MBookList::pageLoaded(const JObj &page, int gen)
{
    if (gen != generation)
        return; // a page of the list a reload replaced
    // The newest page takes over from reply in deciding what comes next. With 100 rows in reply
    // and a page of 40 whose "more" is false, rows() gives 140 and the button for more is not
    // drawn again.
    extra.append(page.objs(kindKey == u"bank" ? "lines" : "entries"));
    nextPage = page;
    redraw();
}

void MBookList::closed(const JObj &answer, qint64)
{
    // Kept across the reload so that yearClose() can list the opening balances of the year after.
    closedReply = answer;
    bumpReload();
}

void MBookList::setBusy(bool busy)
{
    // The flag outlives a redraw, and the methods that make these buttons hand it to the new ones.
    isBusy = busy;
    for (MBtn *b : {moreBtn, closeBtn}) {
        if (b)
            b->setBusy(busy);
    }
}

// The first page plus those added since, in the order they came; the bank list names its rows
// "lines", the journal "entries".
QList<JObj> MBookList::rows() const
{
    QList<JObj> out = reply ? reply->objs(kindKey == u"bank" ? "lines" : "entries") : QList<JObj>();
    out.append(extra);
    return out;
}

void MBookList::pickYear(qint64 year)
{
    // Dropping the overview takes the other year's figures off the screen before the new ones
    // arrive.
    ov.reset();
    redraw();
    // A new year loads through yearChanged. For the year already in the store the load is started
    // here, so that the page emptied above is filled again.
    if (year != app.feature<BooksStore>().year())
        app.feature<BooksStore>().setYear(year);
    else
        load();
}

void MBookList::openLedger(const QString &id)
{
    router.go(MScreen::bookLedger(id));
}

// Deletes at once, so it is not for a sheet's own callback; those use dropSheet(). Deleting a null
// pointer does nothing, and each QPointer empties itself.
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
    if (sheet)
        sheet->deleteLater();
    // Cleared now, though the sheet lives on until the event loop runs: the page holds no sheet
    // from here, and closeSheets() will not delete it a second time.
    sheet.clear();
}

} // namespace

void MBookList::openNewAccount()
{
    closeSheets();
    accountSheetView = new MBookAccountSheet(
        app, [this] { dropSheet(accountSheetView); },
        [this](const QString &) {
            // The new account's id is not needed, as the whole index is read again.
            dropSheet(accountSheetView);
            bumpReload();
        },
        this);
}

void MBookList::openBankLine(const JObj &line)
{
    closeSheets();
    bankSheetView = new MBankSheet(
        app, line, [this] { dropSheet(bankSheetView); },
        [this] {
            dropSheet(bankSheetView);
            bumpReload();
        },
        this);
}

void MBookList::redraw()
{
    QString title = I18n::t(*bkListTitle(kindKey));
    // The year close and the bank lines are not lists of one year, so their titles carry none.
    if (kindKey != u"close" && kindKey != u"bank" && ov && ov->dec("year"))
        title += QStringLiteral(" · ") + yearText(bkInt(*ov, "year"));
    setTitle(title);
    // The old body takes its buttons with it, and setBusy() must not reach them through these
    // pointers.
    moreBtn = nullptr;
    newAccountBtn = nullptr;
    closeBtn = nullptr;

    auto *col = new BkColumn;
    if (ov)
        col->add(content(*ov));
    else if (err)
        col->add(new MError(*err));
    else
        col->add(new MLoading);
    setBody(col);
}

QWidget *MBookList::content(const JObj &o)
{
    auto *body = new QWidget;
    auto *box = new QVBoxLayout(body);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(booksStyle().columnGap);
    // The year close works on the year the server names, so there is none to pick.
    if (kindKey != u"close")
        box->addWidget(new BkYears(bkYears(o), bkInt(o, "year"), [this](qint64 y) { pickYear(y); }));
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

QString MBookList::entryTitle(const JObj &e)
{
    const QString details = e.text("details");
    return details.isEmpty() ? I18n::t(e.text("kindName")) : details;
}

QString MBookList::entrySub(const JObj &e)
{
    QString sub = u'#' + QString::number(bkInt(e, "number")) + QStringLiteral(" · ") + bkDate(e.text("date")) +
                  QStringLiteral(" · ") + I18n::t(e.text("kindName"));
    if (bkInt(e, "reversedBy") >= 1)
        sub += QStringLiteral(" · ") + I18n::t(QStringLiteral("בוטלה"));
    return sub;
}

// Both functions below run after this one has returned, so they hold their own copy of the list; a
// row's index then stays valid even when the page gets new rows.
QWidget *MBookList::entriesCard(const QList<JObj> &list, std::function<void(QString)> open)
{
    const BooksStyle &s = booksStyle();
    auto *c = card();
    if (list.isEmpty())
        c->addWidget(bkText(QStringLiteral("אין פקודות בשנה הזו"), s.text, W::c().muted));
    // The rows, painted as they come into sight: a journal page may hold thousands.
    c->addWidget(new BkRows(
        int(list.size()), s.rowMinH, false,
        [list](QPainter &p, const BkRowBox &b, int i) {
            const BooksStyle &st = booksStyle();
            const JObj &e = list[i];
            const QString amount = money(bkDec(e, "total"));
            const qreal amountW = Kit::tabularWidth(amount, Kit::pageFont(st.figure, Type::SEMIBOLD));
            // The amount is measured first and the text gets the rest, never less than 0: a row
            // 600 wide with an amount of 90 and gaps of 30 in all leaves 480.
            const qreal textW = std::max<qreal>(0, b.row.width() - amountW - st.amountGap - st.rowGap);
            const QFontMetricsF head(Kit::font(st.rowTitle));
            const QFontMetricsF under(Kit::font(st.rowSub));
            // The two text lines are centred as one block. With heights 20 and 14, a gap of 2 and
            // the centre at 28, the block is 36 high, the title starts at 10 and the line under it
            // at 32.
            const qreal total = head.height() + st.subGap + under.height();
            const qreal top = b.row.center().y() - total / 2;
            QRectF titleCell = b.cell(0, textW);
            titleCell.setTop(top);
            titleCell.setHeight(head.height());
            QRectF subCell = b.cell(0, textW);
            subCell.setTop(top + head.height() + st.subGap);
            subCell.setHeight(under.height());
            p.setPen(QColor(W::c().ink));
            bkPaintText(p, titleCell, entryTitle(e), st.rowTitle, b.rtl);
            p.setPen(QColor(W::c().muted));
            bkPaintText(p, subCell, entrySub(e), st.rowSub, b.rtl);
            p.setPen(QColor(W::c().ink));
            bkPaintFigure(p, b.tail(0, amountW), amount, st.figure, Type::SEMIBOLD, true, b.rtl);
        },
        [list, open](int i) { open(list[i].text("id")); }));
    return c;
}

void MBookList::entries(QWidget *into, const JObj &o)
{
    const BooksStyle &s = booksStyle();
    QList<QWidget *> chips;
    for (const BkPair &f : BK_FILTERS) {
        auto *chip = new BkChip(f.second, f.first == filterKey, s.filter, s.filterPad, s.filterH, false);
        const QString key = f.first;
        chip->setAction([this, key] { setFilter(key); });
        chips.append(chip);
    }
    chips.append(nullptr);
    boxOf(into)->addWidget(bkHBox(chips, s.chipGap));

    const QList<JObj> held = rows();
    boxOf(into)->addWidget(entriesCard(held, [this](const QString &id) { router.go(MScreen::bookEntry(id)); }));

    // The last page read knows whether more follows; the first reply does until there is one.
    const JObj &deciding = nextPage ? *nextPage : reply.value_or(JObj());
    const qint64 year = bkInt(o, "year");
    QList<QWidget *> actions;
    if (deciding.boolean("more")) {
        // The server's "next" is used when given, even if it differs from the number of rows held;
        // without it that number is the offset.
        const qint64 offset = deciding.dec("next") ? bkInt(deciding, "next") : held.size();
        moreBtn = new MBtn(I18n::t(QStringLiteral("עוד פקודות ({0} מתוך {1})"),
                                   {QString::number(held.size()), QString::number(bkInt(deciding, "total"))}),
                           MBtnKind::grey, [this, year, offset] { more(year, offset); });
        moreBtn->setBusy(isBusy);
        actions.append(moreBtn);
    }
    // The print takes the year alone, so a filter does not narrow it; a filter can still hide this
    // button when nothing matches.
    if (reply && !reply->objs("entries").isEmpty()) {
        BixolApi &api = app.apiClient();
        actions.append(new MBkPdfButton(app, QStringLiteral("יומן להדפסה (PDF)"), QStringLiteral("Journal.pdf"),
                                        [&api, year] { return api.bookJournalPdf(year); }));
    }
    if (!actions.isEmpty()) {
        actions.append(nullptr);
        boxOf(into)->addWidget(bkHBox(actions, s.actionGap));
    }
}

void MBookList::more(qint64 year, qint64 offset)
{
    if (isBusy)
        return;
    setBusy(true);
    const QPointer<MBookList> self(this);
    AppModel &model = app;
    // Filter and generation are copied at the click, so a change of filter during the read makes
    // the answer an old one, dropped in pageLoaded().
    Async::spawn([self, &model, year, filter = filterKey, offset, gen = generation] {
        return readPage(self, model, false, year, filter, offset, gen);
    });
}

// ---- Account index ----

void MBookList::accounts(QWidget *into, const JObj &)
{
    const BooksStyle &s = booksStyle();
    const QList<JObj> kept = bkIndexAccounts(reply ? reply->objs("accounts") : QList<JObj>());
    // The cards follow the order of BK_KINDS, and a kind without accounts gets no card.
    for (const BkPair &kind : BK_KINDS) {
        QList<JObj> inKind;
        for (const JObj &a : kept) {
            if (a.text("kind") == kind.first)
                inKind.append(a);
        }
        if (inKind.isEmpty())
            continue;
        auto *c = card();
        c->addWidget(new MCardHead(kind.second));
        for (qsizetype i = 0; i < inKind.size(); ++i) {
            if (i > 0)
                c->addWidget(new MRowLine);
            const JObj &a = inKind[i];
            const QString id = a.text("id");
            c->addWidget(new BkRow({a.text("code") + QStringLiteral(" · ") + a.text("name"), a.text("sectionName"),
                                    money(bkDec(a, "balance")), false, true, false, [this, id] { openLedger(id); }}));
        }
        boxOf(into)->addWidget(c);
    }
    QList<QWidget *> actions;
    if (app.hasPermission(QStringLiteral("books.edit"))) {
        newAccountBtn = new MBtn(QStringLiteral("כרטיס חדש"), MBtnKind::grey, [this] { openNewAccount(); });
        actions.append(newAccountBtn);
    }
    BixolApi &api = app.apiClient();
    const qint64 year = ov ? bkInt(*ov, "year") : 0;
    actions.append(new MBkPdfButton(app, QStringLiteral("כרטסת של כל הכרטיסים להדפסה (PDF)"),
                                    QStringLiteral("Ledger.pdf"),
                                    [&api, year] { return api.bookLedgerPdf(year, QString()); }));
    actions.append(nullptr);
    boxOf(into)->addWidget(bkHBox(actions, s.actionGap));
}

// ---- Trial balance ----

QWidget *MBookList::okLine(bool balanced) const
{
    // The verdict is the server's flag; nothing is added up here.
    auto *t = bkText(balanced ? QStringLiteral("מאוזן ✓") : QStringLiteral("לא מאוזן"), booksStyle().rowTitle,
                     balanced ? W::c().ok : W::c().warn);
    t->setMinimumHeight(booksStyle().totalMinH);
    return t;
}

void MBookList::trial(QWidget *into, const JObj &o)
{
    const BooksStyle &s = booksStyle();
    const JObj d = reply.value_or(JObj());
    auto *c = card();
    auto *head = new QWidget;
    auto *hl = new QHBoxLayout(head);
    hl->setContentsMargins(0, 0, 0, s.headPadBelow);
    hl->setSpacing(s.cellGap);
    hl->addWidget(bkHead(QStringLiteral("כרטיס"), 0), 1);
    for (const QString &title : trialHeads())
        hl->addWidget(bkHead(title, s.wideFigureW));
    c->addWidget(head);
    c->addWidget(new MRowLine);
    const QList<JObj> list = d.objs("rows");
    if (list.isEmpty()) {
        c->contentLayout()->addSpacing(10);
        c->addWidget(bkText(QStringLiteral("אין תנועות בשנה הזו"), s.text, W::c().muted));
    }
    // Shared by the rows and the total so that both keep the same keys and widths as the heads. It
    // captures by reference, which holds because it is called only inside trial().
    const auto figures = [&](QHBoxLayout *row, const JObj &from, qreal weight) {
        for (const char *key : TRIAL_KEYS) {
            auto *fig = new MAmount(bkPlain(bkDec(from, key)), s.figure, weight, W::c().ink);
            fig->setFixedWidth(s.wideFigureW);
            row->addWidget(fig, 0, Qt::AlignVCenter | Qt::AlignTrailing);
        }
    };
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            c->addWidget(new MRowLine);
        const JObj &r = list[i];
        auto *cells = new QWidget;
        cells->setMinimumHeight(s.lineMinH);
        auto *row = new QHBoxLayout(cells);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(s.cellGap);
        row->addWidget(bkText(r.text("code") + QStringLiteral(" · ") + r.text("name"), s.cell, W::c().ink, true), 1,
                       Qt::AlignVCenter);
        figures(row, r, Type::REGULAR);
        const QString id = r.text("id");
        c->addWidget(new BkHit(cells, [this, id] { openLedger(id); }));
    }
    c->addWidget(new MRowLine);
    // A reply without totals still gets a sum row, drawn from an empty object.
    const JObj totals = d.obj("totals").value_or(JObj());
    auto *sum = new QWidget;
    sum->setMinimumHeight(s.totalMinH);
    auto *sl = new QHBoxLayout(sum);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->setSpacing(s.cellGap);
    sl->addWidget(bkText(QStringLiteral("סה״כ"), s.rowTitle.at(Type::BOLD), W::c().ink), 1, Qt::AlignVCenter);
    figures(sl, totals, Type::BOLD);
    c->addWidget(sum);
    c->addWidget(okLine(totals.boolean("balanced")));
    boxOf(into)->addWidget(c);

    BixolApi &api = app.apiClient();
    const qint64 year = bkInt(o, "year");
    boxOf(into)->addWidget(new MBkPdfButton(app, QStringLiteral("מאזן בוחן להדפסה (PDF)"),
                                            QStringLiteral("TrialBalance.pdf"),
                                            [&api, year] { return api.bookTrialPdf(year); }),
                           0, Qt::AlignLeading);
}

// ---- Profit and loss, balance sheet ----

void MBookList::groups(QWidget *into, const JObj &)
{
    const BooksStyle &s = booksStyle();
    const JObj d = reply.value_or(JObj());
    const bool pnl = kindKey == u"pnl";
    auto *row = new QWidget;
    auto *rl = new QHBoxLayout(row);
    rl->setContentsMargins(0, 0, 0, 0);
    rl->setSpacing(s.groupGap);
    for (const JObj &g : d.objs("groups")) {
        auto *c = card();
        c->addWidget(new MCardHead(g.text("title")));
        const QList<JObj> list = g.objs("rows");
        if (list.isEmpty())
            c->addWidget(bkText(QStringLiteral("אין"), s.text, W::c().muted));
        for (const JObj &r : list) {
            const QString id = r.text("id");
            // Rows without an id have no ledger to open, so they are plain rows without code or
            // click. The section number is shown for profit and loss only, and only from 1 up.
            if (!id.isEmpty()) {
                const qint64 section = pnl ? bkInt(r, "section") : 0;
                c->addWidget(new BkRow({r.text("code") + QStringLiteral(" · ") + r.text("name"),
                                        section >= 1 ? std::optional<QString>(QString::number(section)) : std::nullopt,
                                        money(bkDec(r, "amount")), false, true, false,
                                        [this, id] { openLedger(id); }}));
            } else {
                c->addWidget(new BkRow({r.text("name"), std::nullopt, money(bkDec(r, "amount"))}));
            }
            // A line after each row, the last one too, because the group's total always follows.
            c->addWidget(new MRowLine);
        }
        c->addWidget(new BkRow({I18n::t(QStringLiteral("סה״כ")) + u' ' + I18n::t(g.text("title")), std::nullopt,
                                money(bkDec(g, "total")), true, true}));
        rl->addWidget(c, 1, Qt::AlignTop);
    }
    boxOf(into)->addWidget(row);

    if (pnl) {
        const Decimal profit = bkDec(d, "profit");
        auto *c = card();
        // The word carries the sign and the figure goes without it: -1500 shows as a loss of 1500.
        // Zero counts as a profit.
        c->addWidget(new BkRow({profit.isNegative() ? QStringLiteral("הפסד") : QStringLiteral("רווח"), std::nullopt,
                                money(profit.abs()), true}));
        boxOf(into)->addWidget(c);
        return;
    }
    // From here on only the balance sheet: assets against liabilities and equity, with the
    // server's verdict under them.
    auto *c = card();
    c->addWidget(new BkRow({QStringLiteral("סה״כ נכסים"), std::nullopt, money(bkDec(d, "totalAssets")), true}));
    c->addWidget(new MRowLine);
    c->addWidget(new BkRow({QStringLiteral("סה״כ התחייבויות והון"), std::nullopt, money(bkDec(d, "totalClaims")), true}));
    c->addWidget(okLine(d.boolean("balanced")));
    boxOf(into)->addWidget(c);
    const QList<JObj> sections = d.objs("sections");
    if (!sections.isEmpty()) {
        auto *sc = card();
        sc->addWidget(new MCardHead(QStringLiteral("לפי סעיפי 6111"), QStringLiteral("טופס 6111")));
        for (qsizetype i = 0; i < sections.size(); ++i) {
            if (i > 0)
                sc->addWidget(new MRowLine);
            const JObj &sec = sections[i];
            sc->addWidget(new BkRow({bkSectionTitle(sec.text("code"), sec.text("name")), std::nullopt,
                                     money0(bkDec(sec, "amount")), false, true}));
        }
        boxOf(into)->addWidget(sc);
    }
}

// ---- Year close ----

void MBookList::yearClose(QWidget *into, const JObj &o)
{
    const BooksStyle &s = booksStyle();
    const qint64 canClose = bkInt(o, "canClose");
    auto *c = card();
    // Below 1 no year can be closed now. With 2025 the card offers to close 2025, and both texts
    // speak of 2026, whose opening balances come from it.
    if (canClose < 1) {
        c->addWidget(bkText(QStringLiteral("אפשר לסגור שנה אחרי שהיא נגמרת, כל שנה בתורה."), s.text, W::c().sub, false, 0));
    } else {
        const QString head = I18n::t(QStringLiteral("סגירת שנת {0}"), {yearText(canClose)});
        c->addWidget(new MCardHead(head));
        c->addWidget(bkText(I18n::t(QStringLiteral("ההכנסות וההוצאות של השנה עוברות לעודפים, ויתרות הכרטיסים הן יתרות "
                                                   "הפתיחה של {0}."),
                                    {yearText(canClose + 1)}),
                            s.text, W::c().sub, true, 0));
        c->contentLayout()->addSpacing(6);
        c->addWidget(bkText(I18n::t(QStringLiteral("אחרי הסגירה השנה נעולה: אי אפשר לרשום בה פקודות. מסמך או הוצאה של "
                                                   "השנה שיירשמו אחר כך ייכנסו ליום הראשון של {0}."),
                                    {yearText(canClose + 1)}),
                            s.text, W::c().sub, true, 0));
        c->contentLayout()->addSpacing(14);
        closeBtn = new MBtn(head, MBtnKind::blue, [this, canClose] { close(canClose); });
        closeBtn->setBusy(isBusy);
        c->contentLayout()->addWidget(closeBtn, 0, Qt::AlignLeading);
    }
    boxOf(into)->addWidget(c);

    const QList<qint64> closedYears = bkInts(o, "closed");
    if (!closedYears.isEmpty()) {
        auto *cc = card();
        cc->addWidget(new MCardHead(QStringLiteral("שנים שנסגרו")));
        for (const qint64 y : closedYears)
            cc->addWidget(new BkRow({yearText(y), std::nullopt, I18n::t(QStringLiteral("נעולה")), false, true}));
        boxOf(into)->addWidget(cc);
    }
    // Present only after a close made on this page. A close of 2025 heads the card with 2026, the
    // year these balances open.
    if (closedReply) {
        const qint64 y = bkInt(*closedReply, "year");
        auto *oc = card();
        oc->addWidget(new MCardHead(I18n::t(QStringLiteral("יתרות הפתיחה של {0}"), {yearText(y + 1)})));
        const QList<JObj> opening = closedReply->objs("opening");
        for (qsizetype i = 0; i < opening.size(); ++i) {
            if (i > 0)
                oc->addWidget(new MRowLine);
            const JObj &r = opening[i];
            oc->addWidget(new BkRow({r.text("code") + QStringLiteral(" · ") + r.text("name"), std::nullopt,
                                     money(bkDec(r, "amount")), false, true}));
        }
        boxOf(into)->addWidget(oc);
    }
}

void MBookList::close(qint64 year)
{
    if (isBusy)
        return;
    const QString head = I18n::t(QStringLiteral("סגירת שנת {0}"), {yearText(year)});
    // The prompt comes before the page turns busy, so a refusal changes nothing. closeYear() then
    // goes through grave(), which can be refused as well.
    if (!bkConfirm(I18n::t(QStringLiteral("לסגור את {0}? אחרי הסגירה אי אפשר לרשום פקודות בתאריך של השנה."),
                           {yearText(year)}),
                   head))
        return;
    setBusy(true);
    const QPointer<MBookList> self(this);
    AppModel &model = app;
    Async::spawn([self, &model, year] { return closeYear(self, model, year); });
}

// ---- Bank lines ----

void MBookList::bank(QWidget *into, const JObj &)
{
    const BooksStyle &s = booksStyle();
    const QList<JObj> held = rows();
    auto *c = card();
    if (held.isEmpty())
        c->addWidget(bkText(QStringLiteral("כל תנועות הבנק בספרים"), s.text, W::c().muted));
    const bool mayEdit = app.hasPermission(QStringLiteral("books.edit"));
    for (qsizetype i = 0; i < held.size(); ++i) {
        if (i > 0)
            c->addWidget(new MRowLine);
        const JObj &l = held[i];
        // The title falls back from the name to the details and then to a fixed phrase. The first
        // two are data and are shown verbatim; the phrase is the program's own wording, so it is
        // not.
        QString title = l.text("name");
        bool verbatim = true;
        if (title.isEmpty())
            title = l.text("details");
        if (title.isEmpty()) {
            title = QStringLiteral("תנועת בנק");
            verbatim = false;
        }
        QString sub = bkDate(l.text("date")) + QStringLiteral(" · ") + l.text("bank");
        if (l.boolean("handled"))
            sub += QStringLiteral(" · ") + I18n::t(QStringLiteral("סומנה \"לא צריך מסמך\""));
        auto *texts = new QWidget;
        auto *tl = new QVBoxLayout(texts);
        tl->setContentsMargins(0, 0, 0, 0);
        tl->setSpacing(s.subGap);
        tl->addWidget(bkText(title, s.rowTitle, W::c().ink, verbatim));
        tl->addWidget(bkText(sub, Type::caption, W::c().muted, true));
        const Decimal amount = bkDec(l, "amount");
        QList<QWidget *> cells{texts,
                               new MAmount((amount.signum() > 0 ? QStringLiteral("+") : QString()) + money(amount),
                                           s.figure, Type::SEMIBOLD, W::c().ink)};
        if (mayEdit) {
            // held ends with this call, so each button keeps its own copy of the line. Both open
            // the same sheet, where the choice between account and entry is made.
            const JObj line = l;
            cells.append(new MBtn(QStringLiteral("רישום בכרטיס"), MBtnKind::grey, [this, line] { openBankLine(line); }));
            cells.append(new MBtn(QStringLiteral("כבר בפקודה"), MBtnKind::grey, [this, line] { openBankLine(line); }));
        }
        QWidget *rowW = bkHBox(cells, s.rowGap);
        // The texts take the spare width, which pushes the amount and the buttons to the end of
        // the row.
        static_cast<QHBoxLayout *>(rowW->layout())->setStretch(0, 1);
        rowW->setMinimumHeight(s.bankRowMinH);
        c->addWidget(rowW);
    }
    boxOf(into)->addWidget(c);

    const JObj &deciding = nextPage ? *nextPage : reply.value_or(JObj());
    if (deciding.boolean("more")) {
        const qint64 offset = deciding.dec("next") ? bkInt(deciding, "next") : held.size();
        moreBtn = new MBtn(QStringLiteral("עוד תנועות"), MBtnKind::grey, [this, offset] { moreBank(offset); });
        moreBtn->setBusy(isBusy);
        boxOf(into)->addWidget(moreBtn, 0, Qt::AlignLeading);
    }
}

void MBookList::moreBank(qint64 offset)
{
    if (isBusy)
        return;
    setBusy(true);
    const QPointer<MBookList> self(this);
    AppModel &model = app;
    Async::spawn([self, &model, offset, gen = generation] {
        // readPage() does not look at the year and the filter when bankLines is true, so both are
        // left blank.
        return readPage(self, model, true, 0, QString(), offset, gen);
    });
}

// Null when no sheet is open, also right after dropSheet(), while the object itself still waits to
// be deleted.
MBookAccountSheet *MBookList::accountSheet() const
{
    return accountSheetView.data();
}

MBankSheet *MBookList::bankSheet() const
{
    return bankSheetView.data();
}
