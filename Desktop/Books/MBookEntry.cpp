/*
 * Shows one journal entry as a page and runs its two corrections. When the model signals new data,
 * redraw builds the whole column again as entry, error or loading; a change of busy touches just
 * the buttons. Each correction goes through a busy test, a question, the same test again and then
 * the store call, whose callback clears busy and loads the entry anew on success. The buttons
 * belong to the current body, so each redraw drops the pointers to them.
 */
#include "Desktop/Books/MBookEntry.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/books/BooksKit.h"
#include "Desktop/Books/BooksKit.h"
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

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

// The account head stretches while the two figure heads keep wideFigureW. The line rows in content
// use the same width and gap, so the heads stand over their figures only while both places agree.
BookDcHeader::BookDcHeader(QWidget *parent) : QWidget(parent)
{
    const BooksStyle &s = booksStyle();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, s.headPadBelow);
    row->setSpacing(s.cellGap);
    row->addWidget(bookHead(QStringLiteral("כרטיס"), 0), 1, Qt::AlignVCenter);
    // The first title carries a context, so that a translation can tell this use of the word from
    // others.
    for (const QString &title : {I18n::inContext(u"debit", QStringLiteral("חובה")), QStringLiteral("זכות")})
        row->addWidget(bookHead(title, s.wideFigureW), 0, Qt::AlignVCenter);
}

MBookEntry::MBookEntry(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : BookPage(app, router, screen.title(), parent), id(screen.id()),
      m(new BooksModel(app, QStringLiteral("entry"), screen.id()))
{
    // Connected before load, so that an answer that comes at once isn't missed.
    connect(m.get(), &BooksModel::dataChanged, this, &MBookEntry::redraw);
    connect(m.get(), &BooksModel::busyChanged, this, &MBookEntry::busyChanged);
    redraw();
    m->load();
}

void MBookEntry::busyChanged()
{
    // Either button may be null: content makes them only when the entry and the permission allow
    // it.
    if (unbookBtn)
        unbookBtn->setBusy(m->busy());
    if (reverseBtn)
        reverseBtn->setBusy(m->busy());
}

void MBookEntry::redraw()
{
    const std::optional<BookEntry> &entry = m->data().entry;
    QString title = I18n::t(QStringLiteral("פקודת יומן"));
    // The number is optional, so an entry without one leaves the title as the bare words; with 12
    // it ends in " 12".
    if (entry && entry->number)
        title += u' ' + QString::number(*entry->number);
    setTitle(title);
    // Cleared before the rebuild, so that busyChanged can't reach the buttons of the old body, and
    // an entry that no longer offers a correction leaves its pointer null.
    unbookBtn = nullptr;
    reverseBtn = nullptr;

    auto *col = new BookColumn;
    // The entry is tested first: an error held beside an entry isn't shown here.
    if (entry)
        col->add(content(*entry));
    else if (const auto &err = m->data().error)
        col->add(new MError(*err));
    else
        col->add(new MLoading);
    setBody(col);
}

QWidget *MBookEntry::content(const BookEntry &d)
{
    const BooksStyle &s = booksStyle();
    auto *body = new QWidget;
    auto *box = new QVBoxLayout(body);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(s.columnGap);

    auto *details = new MCard(s.cardPad);
    details->addWidget(new MCardHead(d.details));
    QList<BookRowSpec> rows{{QStringLiteral("תאריך"), std::nullopt, bookDate(d.date)},
                          {QStringLiteral("סוג"), std::nullopt, I18n::t(d.kindName)}};
    if (!d.reference.isEmpty())
        rows.append({QStringLiteral("אסמכתא"), std::nullopt, d.reference});
    // This and the next field hold another entry's number, and a value below 1 means there is
    // none: 0 adds no row, 7 adds one that shows "#7".
    if (d.reverses >= 1)
        rows.append({QStringLiteral("מבטלת את"), std::nullopt, u'#' + QString::number(d.reverses)});
    if (d.reversedBy >= 1)
        rows.append({QStringLiteral("בוטלה בפקודה"), std::nullopt, u'#' + QString::number(d.reversedBy)});
    const QString by = d.createdBy;
    // An entry with no creator is shown as recorded automatically.
    rows.append({QStringLiteral("נרשמה"), std::nullopt, by.isEmpty() ? I18n::t(QStringLiteral("אוטומטית")) : by});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            details->addWidget(new MRowLine);
        details->addWidget(new BookRow(rows[i]));
    }
    box->addWidget(details);

    auto *lines = new MCard(s.cardPad);
    lines->addWidget(new BookDcHeader);
    for (const BookEntry::Line &line : d.lines) {
        lines->addWidget(new MRowLine);
        auto *cells = new QWidget;
        cells->setMinimumHeight(s.totalMinH);
        auto *row = new QHBoxLayout(cells);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(s.cellGap);
        auto *acc = new QWidget;
        auto *stack = new QVBoxLayout(acc);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(s.subGap);
        stack->addWidget(bookText(line.code + QStringLiteral(" · ") + line.name, s.cell, W::c().ink, true));
        if (!line.note.isEmpty())
            stack->addWidget(bookText(line.note, s.rowSub, W::c().muted, true));
        row->addWidget(acc, 1, Qt::AlignVCenter);
        // Both figures go through the same cell in the order of the heads, debit then credit; the
        // pointers spare a copy of each value.
        for (const Decimal *value : {&line.debit, &line.credit})
            row->addWidget(bookFigureCell(new MAmount(bookPlainOrBlank(*value), s.figure, Type::REGULAR, W::c().ink),
                                        s.wideFigureW),
                           0, Qt::AlignVCenter);
        // Copied, because the click comes long after this loop and line refers into the model's
        // data.
        const QString account = line.accountId;
        lines->addWidget(new BookHit(cells, [this, account] { router.go(MScreen::bookLedger(account)); }));
    }
    box->addWidget(lines);

    const QString kind = d.kind;
    const QStringList linked = d.bankTx;
    const bool mayEdit = app.hasPermission(QStringLiteral("books.edit"));
    // This note needs no permission, so a reader who can't edit still learns of the link; the
    // button below asks for books.edit.
    if (!linked.isEmpty() && kind == u"manual") {
        const QString note =
            I18n::plural(linked.size(), QStringLiteral("מקושרת לתנועת בנק אחת."), QStringLiteral("מקושרת ל-{0} תנועות בנק."));
        box->addWidget(bookText(note, s.note, W::c().muted, true, 0));
    }
    if (!linked.isEmpty() && mayEdit) {
        // A bank_book entry is itself taken out of the books, while another linked entry stays and
        // loses just its links. unbook makes the same test on kind to pick its question, so the
        // two must agree.
        unbookBtn = new MBtn(kind == u"bank_book" ? QStringLiteral("הסרה מהספרים")
                                                  : QStringLiteral("ביטול הקישור לתנועות הבנק"),
                             MBtnKind::grey);
        // A redraw can come in the middle of a correction, so a new button takes its state from
        // the model instead of starting idle.
        unbookBtn->setBusy(m->busy());
        // The action outlives this call, and d refers into data that a reload replaces, so it
        // keeps copies of the entry and its ids.
        const BookEntry shown = d;
        unbookBtn->setAction([this, shown, linked] { unbook(shown, linked); });
        box->addWidget(unbookBtn, 0, Qt::AlignLeading);
    }
    if (d.canReverse && mayEdit) {
        reverseBtn = new MBtn(QStringLiteral("ביטול הפקודה"), MBtnKind::danger, [this] { reverse(); });
        reverseBtn->setBusy(m->busy());
        box->addWidget(reverseBtn, 0, Qt::AlignLeading);
    }
    // Works by exclusion: a kind not named here counts as automatic and gets the note. A new kind
    // that is entered by hand has to be added to the test.
    if (kind != u"manual" && kind != u"closing" && kind != u"opening" && kind != u"bank_book") {
        box->addWidget(bookText(QStringLiteral("פקודה אוטומטית: היא משתנה כשמשנים את המקור שלה (המסמך, ההוצאה, ההתאמה או "
                                             "השכר)."),
                              s.note, W::c().muted, false, 0));
    }
    return body;
}

void MBookEntry::unbook(const BookEntry &shown, const QStringList &ids)
{
    if (m->busy())
        return;
    const bool removing = shown.kind == u"bank_book";
    // The ids and the choice between removing and unlinking are fixed at the click, so the answer
    // applies to what the question described. busy is tested again because other work may have
    // started while the question was open.
    const auto sure = [this, removing, ids] {
        if (!m->busy())
            unbookConfirmed(ids, removing);
    };
    if (removing)
        bookConfirm(this,
                  I18n::t(QStringLiteral("להסיר את התנועה מהספרים? נרשמת פקודה הפוכה, והתנועה חוזרת לרשימת "
                                         "התנועות שלא בספרים.")),
                  I18n::t(QStringLiteral("הסרה מהספרים")), sure);
    else
        bookConfirm(this,
                  I18n::t(QStringLiteral("לבטל את הקישור? הפקודה נשארת, והתנועות חוזרות לרשימת התנועות שלא "
                                         "בספרים.")),
                  I18n::t(QStringLiteral("ביטול הקישור")), sure);
}

// Sets busy without testing it, so that test belongs to the caller, as in unbook.
void MBookEntry::unbookConfirmed(const QStringList &ids, bool removing)
{
    m->setBusy(true);
    // The removals end after the page; a page still there reads the entry again.
    AppStores::of(app).feature<BooksStore>().unbook(ids, removing, [self = QPointer<MBookEntry>(this)](bool changed) {
        if (!self)
            return;
        // busy is cleared whatever the outcome, so the button can be used again. When nothing
        // changed, the page keeps the entry it has without another load.
        self->m->setBusy(false);
        if (changed)
            self->m->load();
    });
}

void MBookEntry::reverse()
{
    if (m->busy())
        return;
    // Asks and tests twice as unbook does, but needs no copies: the page's own id names the entry.
    bookConfirm(this, I18n::t(QStringLiteral("לבטל את הפקודה? נרשמת פקודה הפוכה באותו תאריך, והפקודה עצמה נשארת.")),
              I18n::t(QStringLiteral("ביטול הפקודה")), [this] {
                  if (!m->busy())
                      reverseConfirmed();
              });
}

void MBookEntry::reverseConfirmed()
{
    m->setBusy(true);
    AppStores::of(app).feature<BooksStore>().reverse(id, [self = QPointer<MBookEntry>(this)](bool ok) {
        // The page may be gone when the answer comes; without this test the model would be reached
        // through a dead page.
        if (!self)
            return;
        self->m->setBusy(false);
        if (ok)
            self->m->load();
    });
}
