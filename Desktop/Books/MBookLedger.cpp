/*
 * Shows the ledger of one account for one year, from the opening balance through the postings to
 * the closing one. The model's signal runs redraw, which builds the year picker, the card and the
 * PDF button once both the year data and the ledger are there. The postings aren't widgets:
 * BookRows paints them through functions that hold their own copy of the rows. Heads, balances and
 * painted cells take their widths from booksStyle separately, so a change to one column has to be
 * made in all of them.
 */
#include "Desktop/Books/MBookLedger.h"

#include "Core/data/I18n.h"
#include "Core/ui/books/BooksKit.h"
#include "Desktop/Books/BookRows.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MAmount.h"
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

#include <QHBoxLayout>
#include <QPainter>

namespace {

// A cell of the ledger's grid: a fixed width, or the rest when width is 0.
void addCell(QHBoxLayout *row, QWidget *cell, int width, bool trailing)
{
    if (width > 0)
        cell->setFixedWidth(width);
    // A fixed cell gets stretch 0 and the open one stretch 1, which gives it the spare width.
    // Leading and trailing, rather than left and right, let the grid turn with the layout
    // direction.
    row->addWidget(cell, width > 0 ? 0 : 1, (trailing ? Qt::AlignTrailing : Qt::AlignLeading) | Qt::AlignVCenter);
}

// The layout is a QHBoxLayout, and callers count on it: they static_cast layout() back to that
// type to add their cells.
QWidget *gridRow(int minH)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(booksStyle().cellGap);
    w->setMinimumHeight(minH);
    return w;
}

MAmount *figure(const QString &text, qreal weight)
{
    return new MAmount(text, booksStyle().figure, weight, W::c().ink);
}

} // namespace

MBookLedger::MBookLedger(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : BookPage(app, router, screen.title(), parent), id(screen.id()),
      m(new BooksModel(app, QStringLiteral("ledger"), screen.id()))
{
    connect(m.get(), &BooksModel::dataChanged, this, &MBookLedger::redraw);
    redraw();
    m->load();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

// Builds the card from its arguments alone, not from the model. open gets the entryId of the
// posting clicked, not the number painted in its row.
QWidget *MBookLedger::card(const BookLedger &d, std::function<void(QString)> open)
{
    const BooksStyle &s = booksStyle();
    auto *card = new MCard(s.cardPad);
    const BookAccount &account = d.account;
    const QString sectionName = account.sectionName;
    auto *cardHead = new MCardHead(I18n::t(QStringLiteral("כרטסת")) + QStringLiteral(" · ") + account.code + u' ' +
                                       account.name,
                                   sectionName.isEmpty() ? std::nullopt : std::optional<QString>(sectionName));
    // Its one word is translated already; the account's name is the books' own,
    // not words to translate one by one.
    cardHead->titleText()->setVerbatim(true);
    card->addWidget(cardHead);

    QWidget *head = gridRow(0);
    auto *hl = static_cast<QHBoxLayout *>(head->layout());
    hl->setContentsMargins(0, 0, 0, s.headPadBelow);
    // Date and number are set to the leading side to match their painted cells below, which pass
    // false for trailing.
    auto *date = bookHead(QStringLiteral("תאריך"), s.dateW);
    date->setAlign(MText::Align::Leading);
    auto *number = bookHead(QStringLiteral("פקודה"), s.numberW);
    number->setAlign(MText::Align::Leading);
    addCell(hl, date, s.dateW, false);
    addCell(hl, number, s.numberW, false);
    addCell(hl, bookHead(QStringLiteral("פרטים"), 0), 0, false);
    for (const QString &title : {I18n::inContext(u"debit", QStringLiteral("חובה")), QStringLiteral("זכות"), QStringLiteral("יתרה")})
        addCell(hl, bookHead(title, s.figureW), s.figureW, true);
    card->addWidget(head);
    card->addWidget(new MRowLine);

    QWidget *opening = gridRow(s.lineMinH);
    auto *ol = static_cast<QHBoxLayout *>(opening->layout());
    addCell(ol, bookText(QStringLiteral("יתרת פתיחה"), s.rowTitle, W::c().ink), 0, false);
    // Added straight to the layout rather than through addCell, as bookFigureCell is already given
    // the column's width.
    ol->addWidget(bookFigureCell(figure(bookPlain(d.opening), Type::SEMIBOLD), s.figureW), 0, Qt::AlignVCenter);
    card->addWidget(opening);

    // The postings, painted as they come into sight: a ledger may hold thousands.
    const QList<BookLedger::Row> rows = d.rows;
    // The functions below run long after this call, when d may be gone, so each captures rows by
    // value. QList shares its data between copies, so this stays cheap for a long ledger.
    card->addWidget(new BookRows(
        int(rows.size()), s.lineMinH, true,
        [rows](QPainter &p, const BookRowBox &b, int i) {
            // Style and colours are looked up at each paint, not captured when the card was built.
            const BooksStyle &st = booksStyle();
            const BookLedger::Row &r = rows[i];
            p.setPen(QColor(W::c().ink));
            const auto fig = [&](const QRectF &cell, const QString &text, bool trailing) {
                bookPaintFigure(p, cell, text, st.figure, Type::REGULAR, trailing, b.rtl);
            };
            fig(b.cell(0, st.dateW), bookDate(r.date), false);
            fig(b.cell(st.dateW + st.cellGap, st.numberW), u'#' + QString::number(r.number), false);
            // The details get what the two leading columns and the three trailing figures leave
            // over. With widths of, say, 80 for the date, 60 for the number, 100 for a figure and
            // a gap of 10, from is 160 and figures is 330, so a row of 700 leaves 210. Below 490
            // the difference would be negative, and max holds it at 0.
            const qreal figures = 3 * (st.figureW + st.cellGap);
            const qreal from = st.dateW + st.numberW + 2 * st.cellGap;
            bookPaintText(p, b.cell(from, std::max<qreal>(0, b.row.width() - from - figures)), r.details,
                        st.cell, b.rtl);
            // Tail offsets count from the trailing edge, so the order is reversed: balance at 0,
            // credit one column in, debit two. With a figure width of 100 and a gap of 10 that is
            // 0, 110 and 220. Debit and credit may come out blank; the balance uses the plain
            // form.
            fig(b.tail(2 * (st.figureW + st.cellGap), st.figureW), bookPlainOrBlank(r.debit), true);
            fig(b.tail(st.figureW + st.cellGap, st.figureW), bookPlainOrBlank(r.credit), true);
            fig(b.tail(0, st.figureW), bookPlain(r.balance), true);
        },
        // A figure is heard with its column's head: debit, credit or balance.
        [rows](int i) -> QString {
            const BookLedger::Row &r = rows[i];
            QStringList said{bookDate(r.date), u'#' + QString::number(r.number), r.details};
            const QList<std::pair<QString, QString>> figures{
                {I18n::t(I18n::inContext(u"debit", QStringLiteral("חובה"))), bookPlainOrBlank(r.debit)},
                {I18n::t(QStringLiteral("זכות")), bookPlainOrBlank(r.credit)},
                {I18n::t(QStringLiteral("יתרה")), bookPlain(r.balance)}};
            // A blank figure is left out together with its head, so a posting with no credit is
            // read as date, number, details, debit and balance. A value of spaces alone counts as
            // blank.
            for (const auto &[head, value] : figures)
                if (!value.trimmed().isEmpty())
                    said.append(head + u' ' + value);
            return said.join(u' ');
        },
        [rows, open](int i) { open(rows[i].entryId); }, QStringLiteral("כרטסת")));

    card->addWidget(new MRowLine);
    QWidget *closing = gridRow(s.totalMinH);
    auto *xl = static_cast<QHBoxLayout *>(closing->layout());
    // Laid out like the opening row, with the same figure width, so that both balances stand under
    // the balance head.
    addCell(xl, bookText(QStringLiteral("יתרת סגירה"), s.rowTitle.at(Type::BOLD), W::c().ink), 0, false);
    xl->addWidget(bookFigureCell(figure(bookPlain(d.closing), Type::BOLD), s.figureW), 0, Qt::AlignVCenter);
    card->addWidget(closing);
    return card;
}

void MBookLedger::redraw()
{
    const std::optional<BooksYear> &ov = m->data().year;
    const std::optional<BookLedger> &ledger = m->data().ledger;
    QString title = I18n::t(QStringLiteral("כרטסת"));
    // The year joins the title only once the year data is there and says it has one; until then
    // the title is the bare word.
    if (ov && ov->hasYear)
        title += QStringLiteral(" · ") + QString::number(ov->year);
    setTitle(title);

    auto *col = new BookColumn;
    // Both are needed: the picker and the PDF button take the year from ov, the card takes its
    // rows from ledger. With either one missing the page shows the error if there is one, else the
    // loading sign.
    if (ledger && ov) {
        // The page keeps no year of its own: a pick goes to the model, and the page is rebuilt
        // when the model signals new data.
        col->add(new BookYears(ov->years, ov->year, [this](qint64 y) { m->pickYear(y); }));
        col->add(card(*ledger, [this](const QString &entry) { router.go(MScreen::bookEntry(entry)); }));
        col->addLeading(new MBkPdfButton(app, QStringLiteral("כרטסת להדפסה (PDF)"), QStringLiteral("Ledger.pdf"),
                                         BooksStore::Pdf::ledger, ov->year, id));
    } else if (const auto &err = m->data().error) {
        col->add(new MError(*err));
    } else {
        col->add(new MLoading);
    }
    setBody(col);
}
