/*
 * Draws the home page of the books from one year's reply held by BooksModel. Each dataChanged runs
 * redraw(), which builds a new body: the year's content when the books run, the page for starting
 * them when they do not, or else an error or a loading sign. The content is put together from the
 * reply in leftColumn() and listsCard(), and a reply's counts, flags and the user's permissions
 * decide which cards, buttons and rows appear. The rows and buttons keep no state of their own;
 * they send the user on through the router or ask the model for another year.
 */
#include "Desktop/Books/MBooks.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/books/BooksKit.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Books/MBooksOff.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// Rows with a line between each two.
MCard *rowsCard(const QList<QWidget *> &rows)
{
    // Three rows give two lines between them; a single row gets none.
    auto *card = new MCard(booksStyle().cardPad);
    bool first = true;
    for (QWidget *row : rows) {
        if (!first)
            card->addWidget(new MRowLine);
        card->addWidget(row);
        first = false;
    }
    return card;
}

} // namespace

MBooks::MBooks(AppModel &app, MRouter &router, QWidget *parent)
    : BookPage(app, router, MScreen(MScreen::Kind::books).title(), parent), m(new BooksModel(app, QStringLiteral("home")))
{
    frame()->setBack(false); // the books' home: nothing to go back to
    // Connected before load(), so that no answer is missed; the redraw() in between gives the page
    // a body while it waits.
    connect(m.get(), &BooksModel::dataChanged, this, &MBooks::redraw);
    redraw();
    m->load();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

void MBooks::redraw()
{
    const std::optional<BooksYear> &reply = m->data().year;
    // Without a reply this is false as well, so the branches below test the reply again to tell
    // books that are off from an answer not yet here.
    const bool running = reply && reply->running();
    QString title = I18n::t(QStringLiteral("הנהלת חשבונות"));
    // The year is added only when the reply says it has one.
    if (running && reply->hasYear)
        title += QStringLiteral(" · ") + QString::number(reply->year);
    setTitle(title);

    auto *col = new BookColumn;
    // A reply is looked at before the error, so when the model holds both, the page keeps showing
    // the data and not the error.
    if (reply && running) {
        col->add(content(*reply));
    } else if (reply) {
        // The start may end after the home went: only a home still there reads again.
        col->add(new MBooksOff(app, router, [self = QPointer<MBooks>(this)] {
            if (self)
                self->m->started();
        }));
    } else if (const auto &err = m->data().error) {
        col->add(new MError(*err));
    } else {
        col->add(new MLoading);
    }
    setBody(col);
}

QWidget *MBooks::content(const BooksYear &d)
{
    const BooksStyle &s = booksStyle();
    auto *body = new QWidget;
    auto *box = new QVBoxLayout(body);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(s.columnGap);
    // Picking a year only tells the model; the page changes when dataChanged brings it back to
    // redraw().
    box->addWidget(new BookYears(d.years, d.year, [this](qint64 y) { m->pickYear(y); }));

    // Both columns get a stretch of 1 and so share the width equally. QHBoxLayout follows the
    // layout direction: leftColumn(), added first, stands on the right in a right-to-left layout.
    auto *two = new QWidget;
    auto *row = new QHBoxLayout(two);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(s.groupGap);
    // Each column as tall as the row, its parts at the top (so that texts get
    // the height their wrapping needs).
    auto *right = new QWidget;
    auto *rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    rightBox->addWidget(listsCard(d));
    // Takes up the spare height, so the card stays at the top when the other column is taller.
    rightBox->addStretch(1);
    row->addWidget(leftColumn(d), 1);
    row->addWidget(right, 1);
    box->addWidget(two);
    return body;
}

// Stacks the cards of the year from the top down. The summary and the notes on the files are shown
// for any year; the other parts appear only when the reply has something for them or the user may
// act on them.
QWidget *MBooks::leftColumn(const BooksYear &d)
{
    const BooksStyle &s = booksStyle();
    const QString started = d.started;
    auto *left = new QWidget;
    auto *box = new QVBoxLayout(left);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(s.columnGap);

    // Summary.
    auto *head = bookHBox({bookText(QString::number(d.year), s.rowTitle.at(Type::BOLD), W::c().ink, true),
                         nullptr,
                         bookText(I18n::t(QStringLiteral("פועלת מ-{0}"), {bookDate(started)}),
                                Type::caption.at(Type::SEMIBOLD), W::c().ok, true)},
                        s.rowGap);
    head->setMinimumHeight(s.lineMinH);
    // The label carries the sign and the amount is shown without it: a profit of -1200 reads as a
    // loss of 1200.
    const Decimal profit = d.profit;
    auto *summary = rowsCard(
        {head,
         new BookRow({profit.isNegative() ? QStringLiteral("הפסד השנה מהספרים") : QStringLiteral("רווח השנה מהספרים"),
                    std::nullopt, money(profit.abs()), true}),
         new BookRow({QStringLiteral("יתרה בבנק"), std::nullopt, money(d.bank)}),
         new BookRow({QStringLiteral("פקודות בשנה"), std::nullopt, groupThousands(QString::number(d.entries))})});
    box->addWidget(summary);

    // A new entry needs books.edit, while correcting the opening further down needs books.close.
    if (app.hasPermission(QStringLiteral("books.edit"))) {
        auto *add = new MBtn(QStringLiteral("פקודת יומן חדשה"), MBtnKind::blue,
                             [this] { router.go(MScreen(MScreen::Kind::bookNew)); });
        add->setWide(true);
        box->addWidget(add);
    }

    const qint64 opening = d.opening;
    // The opening entry's number doubles as the sign that there is one: below 1 the card is left
    // out, and from 1 up the number is written in the row's title.
    if (opening >= 1) {
        auto *card = rowsCard(
            {new BookRow({I18n::t(QStringLiteral("פקודה {0} · יתרות פתיחה"), {QString::number(opening)}), std::nullopt,
                        bookDate(started), false, true, false,
                        [this] { router.go(MScreen::bookList(QStringLiteral("entries"))); }}),
             new BookRow({QStringLiteral("חובה = זכות"), std::nullopt, money(d.openingTotal)})});
        // Both are needed: the reply must allow the correction and the user must hold the
        // permission.
        if (d.openingFix && app.hasPermission(QStringLiteral("books.close"))) {
            card->contentLayout()->addSpacing(s.fixAbove);
            // The 0 passed to bookOpen() stands for a correction of running books; MBookOpen takes
            // a year other than 0 as a start and asks before saving.
            card->contentLayout()->addWidget(new MBtn(QStringLiteral("תיקון יתרות הפתיחה"), MBtnKind::grey,
                                                      [this] { router.go(MScreen::bookOpen(0)); }),
                                             0, Qt::AlignLeading);
        }
        box->addWidget(card);
    }

    auto *notes = new MCard(s.cardPad);
    notes->addWidget(tickedLine(
        bookText(I18n::t(QStringLiteral("קובץ במבנה אחיד: הנהלת חשבונות כפולה, מ-{0}"), {bookDate(started)}), s.text,
                 W::c().sub, true, 0),
        true));
    notes->contentLayout()->addSpacing(s.paraGap);
    // Takes the year from the front of the date, so started must begin with four digits of year:
    // 2025-01-01 gives 2025.
    notes->addWidget(tickedLine(
        bookText(I18n::t(QStringLiteral("קובץ 6111 עם מאזן, מ-{0}"), {started.left(4)}), s.text, W::c().sub, true, 0),
        true));
    box->addWidget(notes);

    const qint64 bankOpen = d.bankOpen;
    // With no bank movements open the card is left out rather than shown with a zero.
    if (bankOpen >= 1) {
        box->addWidget(rowsCard({new BookRow(
            {QStringLiteral("תנועות בנק שלא בספרים"),
             QStringLiteral("עמלות, תשלומים והלוואות בלי מסמך: כל אחת נרשמת בכרטיס, או מקושרת לפקודה שכבר נרשמה."),
             QString::number(bankOpen), false, false, true,
             [this] { router.go(MScreen::bookList(QStringLiteral("bank"))); }})}));
    }

    const qint64 late = d.late;
    // This warning and the next appear only when there is something to warn of; the muted note
    // after them is always there.
    if (late >= 1)
        box->addWidget(bookText(bookLateText(late, d.lateFirst, started), s.note, W::c().warn, true, 0));
    const QStringList noTax = d.noTax;
    if (!noTax.isEmpty())
        box->addWidget(bookText(bookNoTaxText(noTax), s.note, W::c().warn, true, 0));
    box->addWidget(bookText(QStringLiteral("פקודה נרשמת לבד לכל מסמך, הוצאה, התאמת בנק וחודש שכר. פקודה לא נערכת: "
                                         "תיקון נרשם כפקודה הפוכה."),
                          s.note, W::c().muted, false, 0));
    // Keeps the parts together at the top when the other column is taller.
    box->addStretch(1);
    return left;
}

// Builds the card of links to the lists, each row opening its bookList screen, with the closing of
// a year added at the end for those who may do it.
QWidget *MBooks::listsCard(const BooksYear &d)
{
    // Makes the click action for one kind of list. The action keeps the bare pointer and reads it
    // at the click, so kind must be a string literal, which lives as long as the program.
    const auto go = [this](const char *kind) {
        return [this, kind] { router.go(MScreen::bookList(QString::fromLatin1(kind))); };
    };
    QString entriesSub = I18n::t(QStringLiteral("{0} בשנה"), {groupThousands(QString::number(d.entries))});
    const qint64 manual = d.manual;
    // The manual entries are named only when there are some: 120 entries with 5 manual show both
    // counts, with none manual just the 120.
    if (manual >= 1)
        entriesSub += QStringLiteral(" · ") + I18n::t(QStringLiteral("{0} ידניות"), {groupThousands(QString::number(manual))});
    QList<QWidget *> rows{
        new BookRow({I18n::t(QStringLiteral("פקודות יומן")), entriesSub, std::nullopt, false, true, true, go("entries")}),
        new BookRow({QStringLiteral("אינדקס כרטיסים"), QStringLiteral("כרטסת לכל כרטיס"), std::nullopt, false, false, true,
                   go("accounts")}),
        new BookRow({QStringLiteral("מאזן בוחן"), QStringLiteral("חובה, זכות ויתרה לכל כרטיס"), std::nullopt, false, false,
                   true, go("trial")}),
        new BookRow({QStringLiteral("רווח והפסד מהספרים"), std::nullopt, std::nullopt, false, false, true, go("pnl")}),
        new BookRow({QStringLiteral("מאזן"), QStringLiteral("נכסים, התחייבויות והון"), std::nullopt, false, false, true,
                   go("balance")}),
    };
    if (app.hasPermission(QStringLiteral("books.close"))) {
        const qint64 canClose = d.canClose;
        QStringList closed;
        for (const qint64 y : d.closed)
            closed.append(QString::number(y));
        // A year that can be closed comes first, even when others are closed already: canClose
        // 2024 with 2023 closed offers 2024. With canClose below 1 the closed years are listed,
        // and with none of those the row says that closing comes after the year ends.
        const QString sub = canClose >= 1 ? I18n::t(QStringLiteral("אפשר לסגור את {0}"), {QString::number(canClose)})
                            : !closed.isEmpty() ? I18n::t(QStringLiteral("נסגרו: {0}"), {closed.join(QStringLiteral(", "))})
                                                : I18n::t(QStringLiteral("אחרי שהשנה נגמרת"));
        rows.append(new BookRow({I18n::t(QStringLiteral("סגירת שנה")), sub, std::nullopt, false, true, true, go("close")}));
    }
    return rowsCard(rows);
}
