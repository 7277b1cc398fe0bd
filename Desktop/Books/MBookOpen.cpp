/*
 * Draws the opening balances page from BookOpenModel and hands what the user types back to it. A
 * dataChanged signal rebuilds the whole body through redraw(), while linesChanged compares the
 * model's lines with the copy in shown and touches the rows that differ. shown and lineWidgets run
 * in step, one entry a row, so a line's index finds its data, its widgets and its place in the
 * model. The widget pointers are null while the page shows a loading sign or an error, and the
 * refresh code checks for that. Saving runs through save(), which may ask first, and then
 * saveConfirmed().
 */
#include "Desktop/Books/MBookOpen.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Books/MBookAccountSheet.h"
#include "Desktop/Books/MBookEntry.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Sizes and faces used on this page alone; what the books pages share comes from booksStyle().
struct BookOpenStyle
{
    int lineGap = 10;
    int linePad = 4;
    int linkPad = 10;
    int balanceMinH = 48;
    qreal link = 13.8;
    Type::Face equity = Type::control.at(Type::BOLD);
    Type::Face balanced = Type::control;
    qreal sum = 14.9;
};
const BookOpenStyle BOOK_OPEN;

// Agorot as the balancing line shows them.
QString shekels(qint64 cents)
{
    // The division is done in Decimal, so the agorot survive: 12345 becomes 123.45, where dividing
    // the integers would give 123.
    return money(Decimal(cents) / Decimal(100));
}

} // namespace

// The route and the active tab are copied here, while the page is being opened, because
// saveConfirmed() later compares them with where the user is by then.
MBookOpen::MBookOpen(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : BookPage(app, router, screen.title(), parent), m(new BookOpenModel(app, screen.year())),
      route(screen), tab(router.active())
{
    // The signals are connected before load(), so an answer that comes at once is not missed.
    connect(m.get(), &BookOpenModel::dataChanged, this, &MBookOpen::redraw);
    connect(m.get(), &BookOpenModel::linesChanged, this, &MBookOpen::linesChanged);
    connect(m.get(), &BookOpenModel::busyChanged, this, [this] {
        // There is no button while the page shows loading or an error; content() gives a new
        // button the busy state of that moment.
        if (saveBtn)
            saveBtn->setBusy(m->busy());
    });
    // Drawn once before the load, so the page has a body while it waits.
    redraw();
    // Drawn again from what the page holds (its lines, the words typed): the
    // words it put together follow a change of the language.
    Kit::redoOnLang(this, [this] { redraw(); });
    m->load();
}

MBookOpen::~MBookOpen()
{
    // Members are destroyed before the QWidget base, so a signal arriving in between would reach a
    // half-gone page; the model is cut off first. The sheet goes here too, while newLine, which
    // its callbacks use, still exists. Deleting a null pointer does nothing, so no check is
    // needed.
    m->disconnect(this);
    delete sheet.data();
}

void MBookOpen::redraw()
{
    QString title = I18n::t(QStringLiteral("יתרות פתיחה"));
    // The date joins the title only once the model knows the start.
    if (m->start())
        title += QStringLiteral(" · ") + bookDate(m->start()->date);
    setTitle(title);
    // These point into the body about to be replaced. They are cleared before anything new is
    // built, so that linesChanged(), refreshBalance() and the busy handler find null and do
    // nothing when the new body is only an error or a loading sign.
    linesBox = nullptr;
    lineWidgets.clear();
    shown.clear();
    debitSum = creditSum = nullptr;
    addBtn = nullptr;
    saveBtn = nullptr;
    auto *col = new BookColumn;
    // Loaded data wins over an error. content() reads m->start() without a check, so it may be
    // called only from this branch.
    if (m->loaded())
        col->add(content());
    else if (const auto &err = m->error())
        col->add(new MError(*err));
    else
        col->add(new MLoading);
    setBody(col);
}

QWidget *MBookOpen::content()
{
    const BooksStyle &s = booksStyle();
    const BookStart &start = *m->start();
    auto *body = new QWidget;
    auto *box = new QVBoxLayout(body);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(s.columnGap);

    auto *intro = new MCard(s.cardPad);
    // The text names the year before the start: a start year of 2025 speaks of the balance sheet
    // at the end of 2024.
    intro->addWidget(bookText(I18n::t(QStringLiteral("מה היה לעסק ביום שהספרים מתחילים. רואה החשבון יודע את זה מהמאזן של סוף {0}."),
                                    {QString::number(start.startYear(m->year()) - 1)}),
                            s.text, W::c().sub, true, 0));
    box->addWidget(intro);

    auto *table = new MCard(s.cardPad);
    table->addWidget(new BookDcHeader);
    auto *list = new QWidget;
    linesBox = new QVBoxLayout(list);
    linesBox->setContentsMargins(0, 0, 0, 0);
    linesBox->setSpacing(0);
    // The copy is taken before the rows are built, because lineRow() and refreshLine() read
    // shown[index], not the model.
    shown = m->lines();
    for (int i = 0; i < shown.size(); ++i)
        linesBox->addWidget(lineRow(i));
    table->addWidget(list);
    table->addWidget(new MRowLine);

    // The balancing line: what the equity account takes so that the entry balances.
    auto *balance = new QWidget;
    balance->setMinimumHeight(BOOK_OPEN.balanceMinH);
    auto *row = new QHBoxLayout(balance);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(BOOK_OPEN.lineGap);
    auto *names = new QWidget;
    auto *namesBox = new QVBoxLayout(names);
    namesBox->setContentsMargins(0, 0, 0, 0);
    namesBox->setSpacing(booksStyle().lineGap);
    namesBox->addWidget(bookText(start.equityLabel(), BOOK_OPEN.equity, W::c().ink, true));
    namesBox->addWidget(bookText(QStringLiteral("ההפרש, כדי שיתאזן"), s.note, W::c().muted));
    row->addWidget(names, 1, Qt::AlignVCenter);
    // Both figures start blank; refreshBalance() at the end of this method fills in the one that
    // applies.
    debitSum = new MAmount(QString(), BOOK_OPEN.sum, Type::BOLD, W::c().ink);
    creditSum = new MAmount(QString(), BOOK_OPEN.sum, Type::BOLD, W::c().ink);
    for (MAmount *a : {debitSum, creditSum})
        row->addWidget(bookFigureCell(a, s.wideFigureW), 0, Qt::AlignVCenter);
    table->addWidget(balance);

    addBtn = new MLink(QStringLiteral("הוספת שורה"), BOOK_OPEN.link);
    addBtn->setAction([this] { m->addLine(); });
    table->contentLayout()->addSpacing(BOOK_OPEN.linkPad);
    table->contentLayout()->addWidget(addBtn, 0, Qt::AlignLeading);
    table->contentLayout()->addSpacing(BOOK_OPEN.linkPad);
    // With the balancing line the entry as booked always balances.
    table->addWidget(tickedLine(bookText(QStringLiteral("מאוזנת"), BOOK_OPEN.balanced, W::c().ok), false));
    box->addWidget(table);

    saveBtn = new MBtn(m->year() != 0 ? QStringLiteral("פתיחת הספרים") : QStringLiteral("שמירת יתרות הפתיחה"),
                       MBtnKind::blue, [this] { save(); });
    // A redraw, after a language change for instance, can come in the middle of a save, so the new
    // button must take over the busy state.
    saveBtn->setBusy(m->busy());
    box->addWidget(saveBtn, 0, Qt::AlignLeading);
    refreshBalance();
    return body;
}

// Builds the row of one line and appends its widgets to lineWidgets. It must be called in index
// order with shown[index] already set, or the two lists fall out of step.
QWidget *MBookOpen::lineRow(int index)
{
    const BooksStyle &s = booksStyle();
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, BOOK_OPEN.linePad, 0, BOOK_OPEN.linePad);
    row->setSpacing(BOOK_OPEN.lineGap);

    LineWidgets parts;
    auto *names = new QWidget;
    auto *namesBox = new QVBoxLayout(names);
    namesBox->setContentsMargins(0, 0, 0, 0);
    namesBox->setSpacing(s.lineGap);
    parts.label = bookText(QString(), s.text, W::c().ink, true);
    parts.note = bookText(QString(), s.note, W::c().muted);
    namesBox->addWidget(parts.label);
    namesBox->addWidget(parts.note);
    // Stays an empty function for a user without books.edit.
    std::function<void()> newCard;
    if (app.hasPermission(QStringLiteral("books.edit")))
        newCard = [this, index] { openNewAccount(index); };
    // The callbacks hold the index, not the line itself, so a row must keep its position for as
    // long as it is shown. The account menu is given the balance sheet kinds only.
    parts.picks = booksLinePicks(
        row, this,
        {.face = names,
         .accounts = m->accounts().value_or(QList<BookAccount>()),
         .kinds = QStringList{QStringLiteral("asset"), QStringLiteral("liability"), QStringLiteral("equity")},
         .newCard = newCard,
         .pick = [this, index](const QString &id) { m->setAccount(index, id); },
         .fieldWidth = s.wideFigureW,
         .debit = shown[index].d,
         .credit = shown[index].c,
         .onDebit = [this, index](const QString &t) { m->setDebit(index, t); },
         .onCredit = [this, index](const QString &t) { m->setCredit(index, t); }});
    // Every line's account box says "choose an account" until one is picked, and
    // its amount boxes "debit" and "credit": a reader hears which line each is for.
    booksSayLine(parts.picks, index);
    // Appended before the refresh, since refreshLine() returns at once for an index that
    // lineWidgets does not hold yet.
    lineWidgets.append(parts);
    refreshLine(index);
    return w;
}

void MBookOpen::linesChanged()
{
    // Without a list on the page there is nothing to update; content() reads all the lines when it
    // builds one.
    if (!linesBox)
        return;
    const QList<BookOpenLine> &now = m->lines();
    // Only the lines that changed are touched, so a keystroke costs one line and
    // the balancing line whatever the page holds.
    for (int i = 0; i < now.size(); ++i) {
        // A line beyond the copy is new. With two rows shown and three lines in the model, 0 and 1
        // are compared and 2 gets a row of its own, its data stored first because lineRow() reads
        // it.
        if (i >= shown.size()) {
            shown.append(now[i]);
            linesBox->addWidget(lineRow(i));
        } else if (!(shown[i] == now[i])) {
            // The copy is updated before the refresh, which draws from it.
            shown[i] = now[i];
            refreshLine(i);
        }
    }
    refreshBalance();
}

void MBookOpen::refreshLine(int index)
{
    if (index >= lineWidgets.size())
        return;
    const LineWidgets &w = lineWidgets[index];
    const BookOpenLine &line = shown[index];
    const std::optional<QString> label = m->accountLabel(line.acc);
    // A line counts as picked only when it has an account id and the model knows a label for it;
    // otherwise the row shows the prompt to choose an account, in blue.
    const bool picked = label && !line.acc.isEmpty();
    w.label->setText(picked ? *label : I18n::t(QStringLiteral("בחירת כרטיס")));
    // A keystroke in the line's amounts leaves its account as it is: the label
    // is painted again only when its colour changes, not on every keystroke.
    if (const Color ink = picked ? W::c().ink : W::c().blue; !(w.label->color() == ink))
        w.label->setColor(ink);
    w.note->setText(line.note);
    w.note->setVisible(!line.note.isEmpty());
    // What was typed comes back here through the model. A field that already holds the same text
    // is left alone, so typing is not disturbed by writing it again.
    if (w.picks.debit->text() != line.d)
        w.picks.debit->setText(line.d);
    if (w.picks.credit->text() != line.c)
        w.picks.credit->setText(line.c);
}

void MBookOpen::refreshBalance()
{
    if (!debitSum)
        return;
    // The difference is in agorot and goes to the side that closes it: -12550 puts 125.50 under
    // debit, 12550 puts it under credit, and 0 leaves both blank.
    const qint64 diff = m->diff();
    debitSum->setText(diff < 0 ? shekels(-diff) : QString());
    creditSum->setText(diff >= 1 ? shekels(diff) : QString());
}

QString MBookOpen::balanceDebit() const
{
    return debitSum ? debitSum->text() : QString();
}

QString MBookOpen::balanceCredit() const
{
    return creditSum ? creditSum->text() : QString();
}

MField *MBookOpen::debitField(int line) const
{
    // Lines count from 0; a line past the last row gives null, as does any line while no rows are
    // drawn.
    return line < lineWidgets.size() ? lineWidgets[line].picks.debit : nullptr;
}

MField *MBookOpen::creditField(int line) const
{
    return line < lineWidgets.size() ? lineWidgets[line].picks.credit : nullptr;
}

QMenu *MBookOpen::accountMenu(int line) const
{
    return line < lineWidgets.size() ? lineWidgets[line].picks.box->menu() : nullptr;
}

QString MBookOpen::accountText(int line) const
{
    return line < lineWidgets.size() ? lineWidgets[line].label->shown() : QString();
}

void MBookOpen::openNewAccount(int line)
{
    // One sheet at a time: an open one is deleted before newLine is set for the next.
    delete sheet.data();
    newLine = line;
    // Runs from the sheet's own callbacks, so the sheet is deleted later rather than under its
    // running code. The pointer is cleared by hand because QPointer would let go only at the
    // actual deletion, and accountSheet() should give null at once.
    const auto close = [this] {
        newLine.reset();
        if (sheet)
            sheet->deleteLater();
        sheet.clear();
    };
    sheet = new MBookAccountSheet(app, close,
                                  [this, close](const QString &id) {
                                      // Read before close(), which resets newLine; after it the
                                      // line for the new account would be lost.
                                      const int line = newLine.value_or(-1);
                                      close();
                                      m->accountAdded(line, id);
                                  },
                                  this);
}

void MBookOpen::save()
{
    // A second press during a save, or one before the start is known, does nothing.
    if (m->busy() || !m->start())
        return;
    // Starting the books asks first; a correction, with year 0, goes straight to the save.
    if (m->year() != 0) {
        const QString question =
            I18n::t(QStringLiteral("להפעיל את הנהלת החשבונות מ-{0}? מהיום הזה הקבצים לרשויות יילקחו מהספרים."),
                    {bookDate(m->start()->date)});
        bookConfirm(this, question, I18n::t(QStringLiteral("פתיחת הספרים")), [this] {
            // Checked again, since the model may have changed while the question was open.
            if (!m->busy() && m->start())
                saveConfirmed();
        });
        return;
    }
    saveConfirmed();
}

void MBookOpen::saveConfirmed()
{
    // The save ends after the page; it leaves the page only while the page is
    // still the top of the tab it was opened in, and that tab is the active one.
    m->save([self = QPointer<MBookOpen>(this), &router = router, route = route, tab = tab](bool ok) {
        // self turns null when the page is destroyed. It is tested before the router is used, and
        // route and tab are copies, so a late answer reads nothing from a page that is gone.
        if (!ok || !self)
            return;
        // The tab may have been closed meanwhile, in which case this is empty and nobody is sent
        // back.
        const std::optional<MTab> t = router.tab(tab);
        if (t && router.active() == tab && t->top() == route)
            router.back();
    });
}

MBookAccountSheet *MBookOpen::accountSheet() const
{
    return sheet.data();
}
