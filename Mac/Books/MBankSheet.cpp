/*
 * Books a bank line to either an account or an existing entry, never both. The constructor builds
 * the sheet and starts the load; each dataChanged refills the account menu, and each pick clears
 * the other id. Both end in refresh(), which sets the label, the entry marks and the send button
 * from the two ids and the model's data. send() passes the ids to the store and waits for its
 * answer.
 */
#include "Mac/Books/MBankSheet.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/books/BooksKit.h"
#include "Mac/Books/BooksKit.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MRowLine.h"
#include "Mac/Components/MSheet.h"
#include "Mac/Components/MText.h"
#include "Mac/Palette.h"

#include <QMenu>
#include <QVBoxLayout>

// The line parameter has been moved from by the time the model is made, so its id is read from the
// member. That relies on line being declared before m in the class.
MBankSheet::MBankSheet(AppModel &app, BookList::BankLine line, std::function<void()> onClose,
                       std::function<void()> onDone, QWidget *layer)
    : QObject(layer), app(app), line(std::move(line)), m(new BooksModel(app, QStringLiteral("bankline"), this->line.id)),
      onClose(std::move(onClose)), onDone(std::move(onDone))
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
    const BookList::BankLine &l = this->line;
    // A line without a name shows its details as the title, and they appear again after the date
    // below.
    const QString title = !l.name.isEmpty() ? l.name : l.details;
    box->addWidget(new BkRow({title, bkDate(l.date) + QStringLiteral(" · ") + l.details, money(l.amount), true, true}));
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
    // Connected before load(), so no change it reports is missed, and after the menu, label,
    // entries box and button are made, since the handler uses all four.
    connect(m.get(), &BooksModel::dataChanged, this, &MBankSheet::choicesChanged);
    m->load();
}

MBankSheet::~MBankSheet()
{
    // The sheet was given the layer, not this object, so it is taken down here; the pointer is
    // null if it was destroyed first.
    if (frame)
        Kit::dispose(frame);
}

void MBankSheet::choicesChanged()
{
    menu->clear();
    bkMenuItems(menu, m->data().accounts.value_or(QList<BookAccount>()), std::nullopt, {},
                [this](const QString &id) { pickAccount(id); });
    refresh();
}

void MBankSheet::pickAccount(const QString &id)
{
    accountId = id;
    entryId.clear();
    refresh();
}

void MBankSheet::pickEntry(const QString &id)
{
    entryId = id;
    accountId.clear();
    refresh();
}

void MBankSheet::refresh()
{
    const BooksStyle &s = booksStyle();
    // The prompt is put back first, so it is what shows when no account in the list matches the
    // id, as after pickEntry.
    accountLabel->setText(QStringLiteral("בחירת כרטיס"));
    accountLabel->setVerbatim(false);
    for (const BookAccount &a : m->data().accounts.value_or(QList<BookAccount>())) {
        if (a.id == accountId) {
            accountLabel->setVerbatim(true);
            accountLabel->setText(a.label());
        }
    }
    const QList<BookEntryRow> &entries = m->data().offered;
    // Until entries are offered, the constructor's note stays. After that the rows are rebuilt on
    // each refresh, which is how the tick moves to the picked entry.
    if (!entries.isEmpty()) {
        Kit::clearLayout(entriesBox);
        for (const BookEntryRow &e : entries) {
            // The row's click handler keeps its own copy of the id, because it runs after the
            // loop's reference has ended.
            const QString id = e.id;
            const QString mark = id == entryId ? QStringLiteral("✓ ") : QString();
            entriesBox->addWidget(new BkRow({mark + u'#' + QString::number(e.number) + QStringLiteral(" · ") + e.details,
                                             bkDate(e.date), money(e.total), false, true, false,
                                             [this, id] { pickEntry(id); }}));
        }
    }
    sendBtn->setDisabled(accountId.isEmpty() && entryId.isEmpty());
    (void)s;
}

void MBankSheet::send()
{
    // send() is public, so the button's disabled state is not enough: without a pick nothing is
    // sent, and a second call while one is waiting does not book the line twice.
    if (sendBtn->busy() || (accountId.isEmpty() && entryId.isEmpty()))
        return;
    sendBtn->setBusy(true);
    // The booking ends after the sheet; a sheet still there closes or takes input again.
    app.feature<BooksStore>().bookBankLine(line.id, accountId, entryId, [self = QPointer<MBankSheet>(this), done = onDone](bool ok) {
        // This object may be deleted before the store answers; the guarded pointer is then null
        // and onDone is not called.
        if (!self)
            return;
        // On success the button stays busy, so the line cannot be sent again while the owner
        // closes the sheet; a failure frees it for another try with the same pick.
        if (ok)
            done();
        else
            self->sendBtn->setBusy(false);
    });
}

MSheet *MBankSheet::sheet() const
{
    return frame.data();
}
