/*
 * Books one bank line through a sheet whose two kinds of choice come from the server. The
 * constructor builds the frame and spawns readChoices, which feeds accountsLoaded and then
 * entriesLoaded. Each pick goes through refresh(), which redraws the choice and enables the
 * button, and send() hands copies of the ids to bookLine. Both coroutines can outlive the sheet,
 * so they share its alive flag and test it after a wait before they touch the sheet.
 */
#include "Mac/BooksPage/MBankSheet.h"

#include "Core/data/BixolApi.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/books/BooksKit.h"
#include "Mac/BooksPage/BooksKit.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MRowLine.h"
#include "Mac/Components/MSheet.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"

#include <QMenu>
#include <QVBoxLayout>

namespace {

// The two reads run in turn, accounts first. If the second one fails, the accounts already handed
// over stay in the menu and can still be booked to; if the first fails, the entries are not asked
// for.
Task<void> readChoices(std::shared_ptr<bool> alive, MBankSheet *sheet, BixolApi &api, QString lineId)
{
    try {
        auto reading = api.bookAccounts(0);
        const JObj answer = co_await std::move(reading);
        if (*alive) {
            QList<JObj> shown;
            for (const JObj &a : answer.objs("accounts")) {
                if (!a.boolean("hidden"))
                    shown.append(a);
            }
            sheet->accountsLoaded(shown);
        }
        auto entriesReading = api.bookBankEntries(lineId);
        const JObj offered = co_await std::move(entriesReading);
        if (*alive)
            sheet->entriesLoaded(offered.objs("entries"));
    } catch (...) {
        // Without choices the sheet offers nothing to send; closing it is the way out.
    }
}

Task<void> bookLine(std::shared_ptr<bool> alive, AppModel &app, QString lineId, QString accountId, QString entryId,
                    std::function<void()> done, std::function<void()> idle)
{
    std::optional<QString> failure;
    try {
        auto booking = app.apiClient().bookBankBook(lineId, accountId, entryId);
        co_await std::move(booking);
    } catch (...) {
        // An empty text stands for a failure that has nothing to say: no toast, yet the button is
        // still released below.
        failure = bkFailure(std::current_exception()).value_or(QString());
    }
    if (failure) {
        if (!failure->isEmpty())
            app.toast(*failure);
        if (*alive)
            idle();
        co_return;
    }
    app.toast(QStringLiteral("התנועה נרשמה בספרים"));
    // Success does not call idle(), so the button stays busy and the same line cannot be sent
    // twice while the owner lets the sheet go.
    if (*alive)
        done();
}

} // namespace

MBankSheet::MBankSheet(AppModel &app, JObj line, std::function<void()> onClose, std::function<void()> onDone,
                       QWidget *layer)
    : QObject(layer), app(app), line(std::move(line)), onClose(std::move(onClose)), onDone(std::move(onDone))
{
    const BooksStyle &s = booksStyle();
    frame = new MSheet(QStringLiteral("רישום תנועת בנק"), 480,
                       [this] {
                           if (this->onClose)
                               this->onClose();
                       },
                       layer);
    auto *body = new QWidget;
    auto *box = new QVBoxLayout(body);
    box->setContentsMargins(0, 10, 0, 0);
    box->setSpacing(s.rowGap);
    // The parameter was moved from in the initializer list, so the line is read from the member.
    const JObj &l = this->line;
    const QString title = !l.text("name").isEmpty() ? l.text("name") : l.text("details");
    box->addWidget(new BkRow({title, bkDate(l.text("date")) + QStringLiteral(" · ") + l.text("details"),
                              money(bkDec(l, "amount")), true, true}));
    box->addWidget(new MRowLine);
    box->addWidget(bkText(QStringLiteral("רישום בכרטיס"), s.rowTitle, W::c().ink));
    menu = new QMenu(body);
    accountLabel = bkText(QStringLiteral("בחירת כרטיס"), s.text, W::c().accent);
    auto *pick = new BkHit(accountLabel, [this] { menu->popup(QCursor::pos()); });
    box->addWidget(pick);
    box->addWidget(bkText(QStringLiteral("או כבר בפקודה"), s.rowTitle, W::c().ink));
    auto *list = new QWidget;
    entriesBox = new QVBoxLayout(list);
    entriesBox->setContentsMargins(0, 0, 0, 0);
    entriesBox->addWidget(bkText(QStringLiteral("אין פקודות מתאימות"), s.note, W::c().muted));
    box->addWidget(list);
    frame->addContent(body);

    sendBtn = new MBtn(QStringLiteral("רישום"), MBtnKind::blue, [this] { send(); });
    sendBtn->setWide(true);
    sendBtn->setDisabled(true);
    frame->setActions(sendBtn);
    Async::spawn([alive = alive, self = this, &api = app.apiClient(), id = l.text("id")] {
        return readChoices(alive, self, api, id);
    });
}

// Clearing the flag tells the coroutines still waiting that the pointer they hold is dead. The
// frame is a QPointer, so one that was destroyed earlier is skipped.
MBankSheet::~MBankSheet()
{
    *alive = false;
    if (frame)
        Kit::dispose(frame);
}

void MBankSheet::accountsLoaded(QList<JObj> list)
{
    accounts = std::move(list);
    menu->clear();
    bkMenuItems(menu, accounts, std::nullopt, {}, [this](const QString &id) { pickAccount(id); });
}

void MBankSheet::entriesLoaded(QList<JObj> list)
{
    entries = std::move(list);
    refresh();
}

void MBankSheet::pickAccount(const QString &id)
{
    accountId = id;
    entryId.clear();
    refresh();
}

// Picking an entry drops the account and pickAccount() does the reverse, so at most one id is set.
// The id may live in the clicked row's own action, so it is copied before refresh() clears the
// rows.
void MBankSheet::pickEntry(const QString &id)
{
    entryId = id;
    accountId.clear();
    refresh();
}

void MBankSheet::refresh()
{
    const BooksStyle &s = booksStyle();
    accountLabel->setText(QStringLiteral("בחירת כרטיס"));
    accountLabel->setVerbatim(false);
    for (const JObj &a : accounts) {
        if (a.text("id") == accountId) {
            accountLabel->setVerbatim(true);
            accountLabel->setText(a.text("code") + QStringLiteral(" · ") + a.text("name"));
        }
    }
    // An empty offer leaves the constructor's placeholder in place. Otherwise the rows are rebuilt
    // so that the mark moves: with entry 42 picked, its row reads "✓ #42 · " and then its details.
    if (!entries.isEmpty()) {
        Kit::clearLayout(entriesBox);
        for (const JObj &e : entries) {
            const QString id = e.text("id");
            const QString mark = id == entryId ? QStringLiteral("✓ ") : QString();
            entriesBox->addWidget(new BkRow({mark + u'#' + QString::number(bkInt(e, "number")) + QStringLiteral(" · ") +
                                                 e.text("details"),
                                             bkDate(e.text("date")), money(bkDec(e, "total")), false, true, false,
                                             [this, id] { pickEntry(id); }}));
        }
    }
    sendBtn->setDisabled(accountId.isEmpty() && entryId.isEmpty());
    (void)s;
}

void MBankSheet::send()
{
    // send() is public, so it repeats the button's conditions itself.
    if (sendBtn->busy() || (accountId.isEmpty() && entryId.isEmpty()))
        return;
    sendBtn->setBusy(true);
    Async::spawn([alive = alive, self = this, &model = app, id = line.text("id"), acc = accountId, entry = entryId,
                  done = onDone] {
        return bookLine(alive, model, id, acc, entry, done, [self] { self->sendBtn->setBusy(false); });
    });
}

MSheet *MBankSheet::sheet() const
{
    return frame.data();
}
