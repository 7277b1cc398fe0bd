/*
 * Holds a journal entry while it is being written and draws the form for it. The words typed live
 * in the page's own members, not in the fields, so redraw() can drop the whole form and form() can
 * fill a new one from them. Account picks and amounts pass through setters that update the line,
 * its widgets and the balance. post() checks the entry, sends it through BooksStore, then gives
 * way to the posted entry or shows the failure. The form needs the model's accounts; until they
 * are held, an error or a loading sign takes its place.
 */
#include "Desktop/Books/MBookNew.h"

#include "Core/LocalDate.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Books/MBookAccountSheet.h"
#include "Desktop/Books/MBookEntry.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MMark.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Sizes that belong to this form alone; those shared with the other books pages come from
// booksStyle().
struct BookNewStyle
{
    int fieldsGap = 14;
    int shortField = 160;
    int amountField = 130;
    int lineGap = 10;
    int linePad = 4;
    int linkPad = 10;
    qreal link = 13.8;
};
const BookNewStyle BOOK_NEW;

} // namespace

MBookNew::MBookNew(AppModel &app, MRouter &router, QWidget *parent)
    : BookPage(app, router, MScreen(MScreen::Kind::bookNew).title(), parent), m(new BooksModel(app, QStringLiteral("new")))
{
    // Connected before load(), so the first answer already finds the page listening.
    connect(m.get(), &BooksModel::dataChanged, this, &MBookNew::redraw);
    connect(m.get(), &BooksModel::busyChanged, this, [this] {
        // The button exists only while the form is shown; with an error or a loading sign in its
        // place this pointer is null.
        if (postBtn)
            postBtn->setBusy(m->busy());
    });
    // The form starts with today's date, padded with zeros: 5 March 2026 becomes 05/03/2026.
    const LocalDate today = israelToday();
    dateText = QStringLiteral("%1/%2/%3")
                   .arg(today.dayOfMonth(), 2, 10, QLatin1Char('0'))
                   .arg(today.monthValue(), 2, 10, QLatin1Char('0'))
                   .arg(today.year(), 4, 10, QLatin1Char('0'));
    redraw();
    // Drawn again from what the page holds (its lines, the words typed): the
    // words it put together follow a change of the language.
    Kit::redoOnLang(this, [this] { redraw(); });
    m->load();
}

MBookNew::~MBookNew()
{
    // The sheet's callbacks use this page's members, so it is deleted while they still exist and
    // not later with the child widgets.
    delete sheet.data();
}

void MBookNew::redraw()
{
    setTitle(I18n::t(QStringLiteral("פקודת יומן חדשה")));
    // All of these point into the form about to be replaced. They are cleared first because the
    // new body may have no form, and the setters and refresh methods take null as nothing to
    // update.
    dateBox = detailsBox = refBox = nullptr;
    linesBox = nullptr;
    lineWidgets.clear();
    balance = nullptr;
    balanceTick = nullptr;
    failureLine = nullptr;
    addBtn = nullptr;
    postBtn = nullptr;
    auto *col = new BookColumn;
    // Accounts in hand win over an error, so the form is kept when both are held.
    if (m->data().accounts)
        col->add(form());
    else if (const auto &err = m->data().error)
        col->add(new MError(*err));
    else
        col->add(new MLoading);
    setBody(col);
}

QWidget *MBookNew::form()
{
    const BooksStyle &s = booksStyle();
    auto *body = new QWidget;
    auto *box = new QVBoxLayout(body);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(s.columnGap);

    auto *head = new MCard(s.cardPad);
    auto *fields = new QWidget;
    auto *fl = new QHBoxLayout(fields);
    fl->setContentsMargins(0, 0, 0, 0);
    fl->setSpacing(BOOK_NEW.fieldsGap);
    dateBox = new MField(QStringLiteral("תאריך"), QStringLiteral("31/12/2026"));
    dateBox->setLtr(true);
    dateBox->setFixedWidth(BOOK_NEW.shortField);
    dateBox->setText(dateText);
    detailsBox = new MField(QStringLiteral("פרטים"), QStringLiteral("פחת שנתי, מחשב"));
    detailsBox->setText(details);
    refBox = new MField(QStringLiteral("אסמכתא"));
    refBox->setFixedWidth(BOOK_NEW.shortField);
    refBox->setText(ref);
    fl->addWidget(dateBox, 0, Qt::AlignTop);
    fl->addWidget(detailsBox, 1, Qt::AlignTop);
    fl->addWidget(refBox, 0, Qt::AlignTop);
    head->addWidget(fields);
    // Connected after the fields were filled above, so filling them does not write back into the
    // page.
    connect(dateBox, &MField::textChanged, this, [this](const QString &t) { dateText = t; });
    connect(detailsBox, &MField::textChanged, this, [this](const QString &t) { details = t; });
    connect(refBox, &MField::textChanged, this, [this](const QString &t) { ref = t; });
    box->addWidget(head);

    auto *linesCard = new MCard(s.cardPad);
    linesCard->addWidget(new BookDcHeader);
    auto *list = new QWidget;
    linesBox = new QVBoxLayout(list);
    linesBox->setContentsMargins(0, 0, 0, 0);
    linesBox->setSpacing(0);
    // lineRow() appends to lineWidgets, so the rows must be built in rising order for entry i
    // there to belong to rows[i].
    for (int i = 0; i < rows.size(); ++i)
        linesBox->addWidget(lineRow(i));
    linesCard->addWidget(list);
    addBtn = new MLink(QStringLiteral("הוספת שורה"), BOOK_NEW.link);
    addBtn->setAction([this] { addLine(); });
    linesCard->contentLayout()->addSpacing(BOOK_NEW.linkPad);
    linesCard->contentLayout()->addWidget(addBtn, 0, Qt::AlignLeading);
    linesCard->contentLayout()->addSpacing(BOOK_NEW.linkPad);
    balance = bookText(QString(), s.rowTitle, W::c().muted, true);
    QWidget *balanceLine = tickedLine(balance, false);
    // The tick is looked up inside the line by its type. refreshBalance() tolerates null here.
    balanceTick = balanceLine->findChild<MMark *>();
    linesCard->addWidget(balanceLine);
    box->addWidget(linesCard);

    // A post's failure stays above the button until the next post: the server's
    // words as it sent them, or that the entry may have been recorded.
    failureLine = bookText(QString(), s.note, W::c().danger, true, 0);
    KitAccess::markMessage(failureLine); // told to a reader as it shows
    box->addWidget(failureLine);
    postBtn = new MBtn(QStringLiteral("רישום הפקודה"), MBtnKind::blue, [this] { post(); });
    postBtn->setBusy(m->busy());
    box->addWidget(postBtn, 0, Qt::AlignLeading);
    // These two come last because they write into the balance line and the failure line made
    // above. They bring back what an earlier form showed.
    refreshBalance();
    showFailure();
    return body;
}

// The callbacks keep the index by value, so a line has to keep its place in rows for as long as
// its widgets live.
QWidget *MBookNew::lineRow(int index)
{
    const BooksStyle &s = booksStyle();
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, BOOK_NEW.linePad, 0, BOOK_NEW.linePad);
    row->setSpacing(BOOK_NEW.lineGap);

    LineWidgets parts;
    parts.label = bookText(QString(), s.text, W::c().ink, true);
    // Stays an empty function without the permission, so the picker is handed nothing to call for
    // a new account.
    std::function<void()> newCard;
    if (app.hasPermission(QStringLiteral("books.edit")))
        newCard = [this, index] { openNewAccount(index); };
    parts.picks = booksLinePicks(row, this,
                                 {.face = parts.label,
                                  .accounts = m->data().accounts.value_or(QList<BookAccount>()),
                                  .kinds = std::nullopt,
                                  .newCard = newCard,
                                  .pick = [this, index](const QString &id) { setAccount(index, id); },
                                  .fieldWidth = BOOK_NEW.amountField,
                                  .debit = rows[index].d,
                                  .credit = rows[index].c,
                                  .onDebit = [this, index](const QString &t) { setDebit(index, t); },
                                  .onCredit = [this, index](const QString &t) { setCredit(index, t); }});
    // Every line's account box says "choose an account" until one is picked, and
    // its amount boxes "debit" and "credit": a reader hears which line each is for.
    booksSayLine(parts.picks, index);
    // Appended before refreshLine(), which finds the label through lineWidgets and would return
    // without doing anything if the entry were missing.
    lineWidgets.append(parts);
    refreshLine(index);
    return w;
}

void MBookNew::refreshLine(int index)
{
    // A line may be in rows with no widgets yet, for instance while the accounts are still
    // loading.
    if (index >= lineWidgets.size())
        return;
    MText *label = lineWidgets[index].label;
    const QString acc = rows[index].acc;
    // Looks the account up by id. When none is chosen, or the id is not among the accounts held,
    // the loop falls through to the blue prompt to choose one.
    for (const BookAccount &a : m->data().accounts.value_or(QList<BookAccount>())) {
        if (!acc.isEmpty() && a.id == acc) {
            label->setText(a.label());
            label->setColor(W::c().ink);
            return;
        }
    }
    label->setText(I18n::t(QStringLiteral("בחירת כרטיס")));
    label->setColor(W::c().blue);
}

QString MBookNew::balanceText() const
{
    const std::optional<BookTotals> sum = bookTotals(rows);
    // No totals means the sum went out of range, which is told apart from a sum of zero.
    if (!sum)
        return I18n::t(QStringLiteral("הסכום גדול מדי"));
    if (sum->debit == 0 && sum->credit == 0)
        return I18n::t(QStringLiteral("ממלאים כרטיס וסכום בכל שורה"));
    if (sum->debit == sum->credit)
        return I18n::t(QStringLiteral("מאוזנת")); // with its tick drawn beside it
    // Both sides lie within ±10^17 agorot each, so the difference fits.
    const qint64 diff = sum->debit > sum->credit ? sum->debit - sum->credit : sum->credit - sum->debit;
    // The totals are whole agorot. Debit 15000 against credit 12050 leaves 2950, shown as 29.50
    // missing on the credit side; the side named is the smaller one.
    const QString amount = money(Decimal(diff) / Decimal(100));
    return sum->credit < sum->debit ? I18n::t(QStringLiteral("חסרים {0} בזכות"), {amount})
                                    : I18n::t(QStringLiteral("חסרים {0} בחובה"), {amount});
}

// The failure is kept in the page, not in the label, so it survives a redraw. With none the label
// is hidden and takes no room.
void MBookNew::showFailure()
{
    if (!failureLine)
        return;
    failureLine->setText(failure.value_or(QString()));
    failureLine->setVisible(failure.has_value());
}

void MBookNew::refreshBalance()
{
    if (!balance)
        return;
    const BooksStyle &s = booksStyle();
    const std::optional<BookTotals> sum = bookTotals(rows);
    balance->setText(balanceText());
    // Two empty sides are equal as well, so the tick also asks for an amount other than zero.
    const bool balanced = sum && sum->debit == sum->credit && sum->debit != 0;
    if (balanceTick)
        balanceTick->setVisible(balanced);
    if (sum && sum->debit == 0 && sum->credit == 0) {
        balance->setFont(s.text);
        balance->setColor(W::c().muted);
    } else {
        balance->setFont(s.rowTitle);
        // A sum out of range has no totals and gets the warning colour, like an entry whose sides
        // differ.
        balance->setColor(sum && sum->debit == sum->credit ? W::c().ok : W::c().warn);
    }
}

void MBookNew::setDate(const QString &text)
{
    dateText = text;
    // The comparison leaves a field alone when it already shows the text. setDetails() and
    // setRef() work the same way.
    if (dateBox && dateBox->text() != text)
        dateBox->setText(text);
}

void MBookNew::setDetails(const QString &text)
{
    details = text;
    if (detailsBox && detailsBox->text() != text)
        detailsBox->setText(text);
}

void MBookNew::setRef(const QString &text)
{
    ref = text;
    if (refBox && refBox->text() != text)
        refBox->setText(text);
}

// A line out of range is ignored. The id is stored without a check against the accounts;
// refreshLine() shows the prompt while it is unknown.
void MBookNew::setAccount(int line, const QString &id)
{
    if (line < 0 || line >= rows.size())
        return;
    rows[line].acc = id;
    refreshLine(line);
    refreshBalance();
}

void MBookNew::setDebit(int line, const QString &text)
{
    if (line < 0 || line >= rows.size())
        return;
    rows[line].d = text;
    // A change typed in the field arrives here with the field already up to date. The comparison
    // skips setting it again, which also stops a setter and its field from calling each other
    // without end.
    if (line < lineWidgets.size() && lineWidgets[line].picks.debit->text() != text)
        lineWidgets[line].picks.debit->setText(text);
    // A line carries one side only. With "50" in credit, typing "30" in debit empties the credit;
    // that call gets blank text, so it does not come back to empty the debit.
    if (!bookTrimBlank(text).isEmpty())
        setCredit(line, QString());
    refreshBalance();
}

// The mirror of setDebit(): an amount here empties the debit, while blank text leaves the other
// side as it is.
void MBookNew::setCredit(int line, const QString &text)
{
    if (line < 0 || line >= rows.size())
        return;
    rows[line].c = text;
    if (line < lineWidgets.size() && lineWidgets[line].picks.credit->text() != text)
        lineWidgets[line].picks.credit->setText(text);
    if (!bookTrimBlank(text).isEmpty())
        setDebit(line, QString());
    refreshBalance();
}

void MBookNew::addLine()
{
    rows.append(BookLine());
    // With no form on the page the line is still kept in rows, and form() draws it later. The
    // balance is not refreshed, since an empty line adds nothing to it.
    if (linesBox)
        linesBox->addWidget(lineRow(int(rows.size()) - 1));
}

// Null when the line has no widgets yet. The index must not be negative: only the upper end is
// tested, here and in the two methods below.
MField *MBookNew::debitField(int line) const
{
    return line < lineWidgets.size() ? lineWidgets[line].picks.debit : nullptr;
}

MField *MBookNew::creditField(int line) const
{
    return line < lineWidgets.size() ? lineWidgets[line].picks.credit : nullptr;
}

QMenu *MBookNew::accountMenu(int line) const
{
    return line < lineWidgets.size() ? lineWidgets[line].picks.box->menu() : nullptr;
}

void MBookNew::openNewAccount(int line)
{
    delete sheet.data();
    // Remembers which line asked, so that the new account can be put there when the sheet reports
    // it.
    newLine = line;
    sheet = new MBookAccountSheet(
        app,
        [this] {
            // Closed without an account, so the line is forgotten. The sheet is deleted later
            // because this call comes from inside it.
            newLine.reset();
            if (sheet)
                sheet->deleteLater();
            sheet.clear();
        },
        [this](const QString &id) {
            // Read before the reset on the next line; -1 stands for no line and fails the range
            // test below.
            const int line = newLine.value_or(-1);
            newLine.reset();
            if (sheet)
                sheet->deleteLater();
            sheet.clear();
            // The accounts are read again; the line takes the new one (when it is still there).
            m->reloadAccounts([self = QPointer<MBookNew>(this), line, id] {
                // Runs after the accounts were read again, so refreshLine() can find the new id
                // and show its label. The page or the line may have gone in the meantime.
                if (self && line >= 0 && line < self->rows.size())
                    self->setAccount(line, id);
            });
        },
        this);
}

void MBookNew::post()
{
    // A second press while the first post is under way is dropped, so one entry is not sent twice.
    if (m->busy())
        return;
    // An entry that fails the check is answered with a toast and nothing is sent; the busy state
    // and the earlier failure stay as they were.
    if (const std::optional<QString> refusal = bookEntryRefusal(dateText, details, rows)) {
        app.toast(*refusal);
        return;
    }
    m->setBusy(true);
    // A press after a read that could not tell keeps saying so while it reads first.
    if (!unsure)
        failure.reset();
    showFailure();
    // The post ends after the page; a page still there gives way to the posted entry
    // (or to the entry a post whose answer was lost made).
    AppStores::of(app).feature<BooksStore>().post(dateText, details, ref, rows, unsure,
                                                  [self = QPointer<MBookNew>(this)](BooksStore::Posted posted) {
        if (!self)
            return;
        self->m->setBusy(false);
        // Kept for the next press, which hands it back to the store so that the journal is read
        // before anything is posted again.
        self->unsure = posted.unsure;
        if (posted.id) {
            // Replaces this page instead of going on from it, so the way back does not lead to a
            // form already posted. The page may be gone after this, so nothing of it is touched
            // before the return.
            self->router.replace(MScreen::bookEntry(*posted.id)); // this page goes
            return;
        }
        self->failure = posted.failure;
        self->showFailure();
    },
    [self = QPointer<MBookNew>(this)](const QString &said) {
        // The journal is read for the post whose answer was lost: said above the button.
        if (!self)
            return;
        // The post is still running at this point, so the busy state is left on; the first
        // callback ends it.
        self->failure = said;
        self->showFailure();
    });
}

MBookAccountSheet *MBookNew::accountSheet() const
{
    return sheet.data();
}
