/*
 * Books one bank line along one of two paths: against a chosen account, or by linking it to an
 * offered entry. The model's dataChanged signal drives redraw, which throws the body away and
 * builds it again; the choice lives in accountId, outside the widgets, so it outlasts a rebuild.
 * Both paths meet in send, which lets one request run at a time and reports success through
 * onDone. The form for a new account takes the frame's place on screen and gives back an id that
 * becomes the choice.
 */
#include "Desktop/Books/MBankSheet.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/books/BooksKit.h"
#include "Desktop/Books/BooksKit.h"
#include "Desktop/Books/MBookAccountSheet.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

namespace {

struct BankSheetStyle
{
    qreal width = 440;
    int gap = 10;
    int top = 10;
    int headTop = 6;
    int rowMinH = 44;
    int numberW = 56;
    qreal figure = 14.9;
};
const BankSheetStyle BANK_SHEET;

} // namespace

// Only a positive amount gets a plus here; zero gets none, and a negative one goes to money as it
// is. A line with no name, details "Rent" and amount 50 becomes "Rent · +" followed by the
// formatted amount.
QString MBankSheet::titleOf(const BookList::BankLine &line)
{
    const QString head = !line.name.isEmpty()      ? line.name
                         : !line.details.isEmpty() ? line.details
                                                   : I18n::t(QStringLiteral("תנועת בנק"));
    return head + QStringLiteral(" · ") + (line.amount.signum() > 0 ? QStringLiteral("+") : QString()) +
           money(line.amount, u"ILS");
}

// The model takes its id from the member line, so line must stay declared before m: members are
// initialised in the order of declaration, and the parameter of the same name has been moved from
// by then.
MBankSheet::MBankSheet(AppModel &app, BookList::BankLine line, std::function<void()> onClose,
                       std::function<void()> onDone, QWidget *layer)
    : QObject(layer), app(app), line(std::move(line)), m(new BooksModel(app, QStringLiteral("bankline"), this->line.id)),
      onClose(std::move(onClose)), onDone(std::move(onDone))
{
    frame = new MSheet(titleOf(this->line), BANK_SHEET.width,
                       [this] {
                           if (this->onClose)
                               this->onClose();
                       },
                       layer);
    sendBtn = new MBtn(QStringLiteral("רישום בספרים"), MBtnKind::blue, [this] { book(); });
    sendBtn->setWide(true);
    frame->setActions(sendBtn);
    connect(m.get(), &BooksModel::dataChanged, this, &MBankSheet::redraw);
    // Gives the sheet a body before the first load; later rebuilds come from dataChanged. The
    // frame must exist by now, as redraw hands the body to it.
    redraw();
    m->load();
}

MBankSheet::~MBankSheet()
{
    // Cut first, so that a signal from the model during the teardown can't run redraw.
    m->disconnect(this);
    // The form's parent is the layer, not this object, and its callbacks hold a plain this, so it
    // has to go here. Deleting null does nothing when no form is open.
    delete adding.data();
    if (frame)
        Kit::dispose(frame);
}

void MBankSheet::redraw()
{
    const BooksStyle &s = booksStyle();
    // A new body each time, handed to the sheet, which fits itself to it.
    if (body) {
        // Hidden at once but deleted from the event loop, so that a widget of the old body still
        // handling an event isn't freed under its own handler.
        body->hide();
        body->deleteLater();
    }
    body = new QWidget;
    box = new QVBoxLayout(body);
    box->setContentsMargins(0, BANK_SHEET.top, 0, 0);
    box->setSpacing(BANK_SHEET.gap);
    // These pointed into the old body. They are set again below only when there is data for them,
    // and a null accountLabel is what refreshLabel and accountText test for.
    pickerBox = nullptr;
    accountLabel = nullptr;
    menu = nullptr;
    rows.clear();
    // An empty list still builds the picker; only nullopt, with no accounts held, leaves it out.
    if (const std::optional<QList<BookAccount>> &accounts = m->data().accounts) {
        accountLabel = bookText(QString(), s.text, W::c().ink, true);
        auto *picker = new BookAccountBox(accountLabel);
        menu = bookAttachMenu(picker, *accounts, std::nullopt, [this] { openNewAccount(); },
                            [this](const QString &id) { pickAccount(id); });
        pickerBox = picker;
        box->addWidget(picker);
        // The label was made without text; this puts back the choice made before the rebuild, or
        // the prompt.
        refreshLabel();
    }
    const QList<BookEntryRow> &entries = m->data().offered;
    if (!entries.isEmpty()) {
        box->addSpacing(BANK_SHEET.headTop);
        box->addWidget(bookText(QStringLiteral("או: הפקודה שכבר נרשמה"), s.note, W::c().muted));
        auto *list = new QWidget;
        auto *listBox = new QVBoxLayout(list);
        listBox->setContentsMargins(0, 0, 0, 0);
        listBox->setSpacing(0);
        for (const BookEntryRow &e : entries) {
            // rows is still empty at the first entry, so the lines fall between rows: three
            // entries get two lines.
            if (!rows.isEmpty())
                listBox->addWidget(new MRowLine);
            auto *content = new QWidget;
            content->setMinimumHeight(BANK_SHEET.rowMinH);
            auto *row = new QHBoxLayout(content);
            row->setContentsMargins(0, 0, 0, 0);
            row->setSpacing(BANK_SHEET.gap);
            auto *number = new MAmount(u'#' + QString::number(e.number), BANK_SHEET.figure, Type::REGULAR, W::c().ink);
            number->setFixedWidth(BANK_SHEET.numberW);
            row->addWidget(number, 0, Qt::AlignVCenter);
            auto *texts = new QWidget;
            auto *tl = new QVBoxLayout(texts);
            tl->setContentsMargins(0, 0, 0, 0);
            tl->setSpacing(s.lineGap);
            tl->addWidget(bookText(e.details, s.text, W::c().ink, true));
            tl->addWidget(bookText(bookDate(e.date), s.note, W::c().muted, true));
            row->addWidget(texts, 1, Qt::AlignVCenter);
            row->addWidget(new MAmount(money(e.total, u"ILS"), BANK_SHEET.figure, Type::SEMIBOLD, W::c().ink), 0,
                           Qt::AlignVCenter);
            // Copied, because e refers into the model's list, which can change while the row is on
            // screen.
            const QString id = e.id;
            auto *hit = new BookHit(content, [this, id] { link(id); });
            listBox->addWidget(hit);
            rows.append(hit);
        }
        box->addWidget(list);
    }
    if (frame)
        frame->addContent(body);
}

void MBankSheet::refreshLabel()
{
    if (!accountLabel)
        return;
    // A chosen id that isn't in the list yet, such as a new account before the reload, falls
    // through to the prompt. accountId keeps it, and a later redraw finds its label.
    for (const BookAccount &a : m->data().accounts.value_or(QList<BookAccount>())) {
        if (!accountId.isEmpty() && a.id == accountId) {
            accountLabel->setText(a.label());
            accountLabel->setColor(W::c().ink);
            return;
        }
    }
    accountLabel->setText(I18n::t(QStringLiteral("בחירת כרטיס")));
    accountLabel->setColor(W::c().accent);
}

QString MBankSheet::accountText() const
{
    return accountLabel ? accountLabel->shown() : QString();
}

void MBankSheet::pickAccount(const QString &id)
{
    accountId = id;
    refreshLabel();
}

void MBankSheet::book()
{
    if (accountId.isEmpty())
        return;
    send(accountId, QString());
}

void MBankSheet::link(const QString &entryId)
{
    send(QString(), entryId);
}

// One of the two ids is empty: book fills account, link fills entry. The sending flag covers both
// paths, so a click on a row while a booking runs is dropped, and the answer clears it on failure
// too, which allows another try.
void MBankSheet::send(const QString &account, const QString &entry)
{
    if (sending)
        return;
    sending = true;
    sendBtn->setBusy(true);
    // The booking ends after the sheet: its caller hears of a success all the same.
    AppStores::of(app).feature<BooksStore>().bookBankLine(line.id, account, entry, [self = QPointer<MBankSheet>(this), done = onDone](bool ok) {
        // done is the callback's own copy, so it needs no living sheet. It runs first and may
        // delete the sheet, which is why self is tested after it.
        if (ok && done)
            done();
        if (self) {
            self->sending = false;
            self->sendBtn->setBusy(false);
        }
    });
}

void MBankSheet::openNewAccount()
{
    delete adding.data();
    if (frame)
        frame->hide();
    // Shared by closing and saving. The form calls it from its own callback, so the form is
    // deleted later rather than at once; clear makes accountSheet give null straight away.
    const auto back = [this] {
        if (adding)
            adding->deleteLater();
        adding.clear();
        if (frame)
            frame->show();
    };
    adding = new MBookAccountSheet(app, back,
                                   [this, back](const QString &id) {
                                       back();
                                       // Kept before the list holds the account; the reload
                                       // follows so that the label can be found.
                                       accountId = id;
                                       refreshLabel();
                                       m->reloadAccounts({});
                                   },
                                   frame ? frame->parentWidget() : nullptr);
}

MSheet *MBankSheet::sheet() const
{
    return frame.data();
}

MBookAccountSheet *MBankSheet::accountSheet() const
{
    return adding.data();
}
