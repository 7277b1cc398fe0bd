/*
 * Shows one journal entry and runs its two corrections. load() starts readEntry, whose answer
 * reaches loaded() or failed(), and both end in redraw(), which builds the whole body anew from
 * entry and err. A correction asks first, sets the page busy, then runs a coroutine that toasts
 * the outcome, clears the busy state and calls corrected() to load again. The coroutines hold the
 * page through a QPointer and the model by reference, so they may finish after the page is gone.
 */
#include "Mac/BooksPage/MBookEntry.h"

#include "Core/data/BixolApi.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/books/BooksKit.h"
#include "Mac/BooksPage/BooksKit.h"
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

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace {

Task<void> readEntry(QPointer<MBookEntry> page, BixolApi &api, QString id)
{
    std::optional<QString> failure;
    try {
        auto reading = api.bookEntry(id);
        const JObj answer = co_await std::move(reading);
        if (page)
            page->loaded(answer);
        co_return;
    } catch (...) {
        // No text here means there is nothing to report, and the page keeps what it shows.
        failure = bkFailure(std::current_exception());
    }
    if (page && failure)
        page->failed(*failure);
}

// Sends the removals one after another; the first failure ends the run. Any
// removal done means the entry changed, so the page loads it again either way.
Task<void> unbookAll(QPointer<MBookEntry> page, AppModel &app, QStringList ids, bool removing)
{
    qsizetype done = 0;
    std::optional<QString> failure;
    // ids is the coroutine's own copy, so this reference stays good across the waits.
    for (const QString &tx : ids) {
        try {
            auto call = app.apiClient().bookUnbank(tx);
            co_await std::move(call);
            ++done;
        } catch (...) {
            // An empty text still counts as a failure: it stops the run without a toast.
            failure = bkFailure(std::current_exception()).value_or(QString());
        }
        if (failure)
            break;
    }
    if (failure) {
        if (!failure->isEmpty())
            app.toast(*failure);
    } else {
        app.toast(removing ? QStringLiteral("התנועה הוסרה מהספרים") : QStringLiteral("הקישור בוטל"));
    }
    if (!page)
        co_return;
    page->setBusy(false);
    // With three ids where the second fails, done is 1, the third is never sent, and the page
    // reloads to show the links that are left. If the first fails, done is 0 and there is no
    // reload.
    if (!failure || done > 0)
        page->corrected();
}

Task<void> reverseEntry(QPointer<MBookEntry> page, AppModel &app, QString id)
{
    std::optional<QString> failure;
    qint64 number = 0;
    try {
        auto reversing = app.apiClient().bookReverse(id);
        const JObj answer = co_await std::move(reversing);
        number = bkInt(answer, "number");
    } catch (...) {
        failure = bkFailure(std::current_exception()).value_or(QString());
    }
    if (failure) {
        if (!failure->isEmpty())
            app.toast(*failure);
    } else {
        // The number is that of the new reversing entry, taken from the reply, not of the entry on
        // this page.
        app.toast(I18n::t(QStringLiteral("הפקודה בוטלה בפקודה {0}"), {QString::number(number)}));
    }
    if (!page)
        co_return;
    // After a failure no reload follows, so this is what makes the button usable again.
    page->setBusy(false);
    if (!failure)
        page->corrected();
}

} // namespace

// The figure heads use the same width and gap as the figures in content(), and the first head
// takes the rest as the account cell does there; change one and the columns stop lining up.
BkDcHeader::BkDcHeader(QWidget *parent) : QWidget(parent)
{
    const BooksStyle &s = booksStyle();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, s.headPadBelow);
    row->setSpacing(s.cellGap);
    row->addWidget(bkHead(QStringLiteral("כרטיס"), 0), 1, Qt::AlignVCenter);
    // The Hebrew word also means a duty, so its translation is looked up with a context.
    for (const QString &title : {I18n::inContext(u"debit", QStringLiteral("חובה")), QStringLiteral("זכות")})
        row->addWidget(bkHead(title, s.wideFigureW), 0, Qt::AlignVCenter);
}

MBookEntry::MBookEntry(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : BkPage(app, router, screen.title(), parent), id(screen.id())
{
    // Nothing is loaded yet, so this first draw shows the loading state.
    redraw();
    load();
}

void MBookEntry::load()
{
    const QPointer<MBookEntry> self(this);
    BixolApi &api = app.apiClient();
    const QString entryId = id;
    tasks.start("load", [self, &api, entryId] { return readEntry(self, api, entryId); });
}

void MBookEntry::loaded(const JObj &answer)
{
    entry = answer;
    err.reset();
    redraw();
}

void MBookEntry::failed(const QString &text)
{
    err = text;
    redraw();
}

void MBookEntry::corrected()
{
    ++reload;
    load();
}

// The flag is kept besides the buttons because a redraw may replace them during a run; content()
// gives the new ones the same state. A button may be missing, as each depends on the entry and on
// permission.
void MBookEntry::setBusy(bool busy)
{
    isBusy = busy;
    if (unbookBtn)
        unbookBtn->setBusy(busy);
    if (reverseBtn)
        reverseBtn->setBusy(busy);
}

void MBookEntry::redraw()
{
    QString title = I18n::t(QStringLiteral("פקודת יומן"));
    if (entry && entry->dec("number"))
        title += u' ' + QString::number(bkInt(*entry, "number"));
    setTitle(title);
    // The old buttons go with the old body, so the pointers are cleared first; content() sets them
    // again only where a button is made.
    unbookBtn = nullptr;
    reverseBtn = nullptr;

    auto *col = new BkColumn;
    // An entry already loaded wins over an error: when a reload fails, the page keeps showing the
    // last entry.
    if (entry)
        col->add(content(*entry));
    else if (err)
        col->add(new MError(*err));
    else
        col->add(new MLoading);
    setBody(col);
}

QWidget *MBookEntry::content(const JObj &d)
{
    const BooksStyle &s = booksStyle();
    auto *body = new QWidget;
    auto *box = new QVBoxLayout(body);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(s.columnGap);

    auto *details = new MCard(s.cardPad);
    details->addWidget(new MCardHead(d.text("details")));
    QList<BkRowSpec> rows{{QStringLiteral("תאריך"), std::nullopt, bkDate(d.text("date"))},
                          {QStringLiteral("סוג"), std::nullopt, I18n::t(d.text("kindName"))}};
    if (!d.text("reference").isEmpty())
        rows.append({QStringLiteral("אסמכתא"), std::nullopt, d.text("reference")});
    // Numbers from 1 up name another entry; anything lower adds no row.
    if (bkInt(d, "reverses") >= 1)
        rows.append({QStringLiteral("מבטלת את"), std::nullopt, u'#' + QString::number(bkInt(d, "reverses"))});
    if (bkInt(d, "reversedBy") >= 1)
        rows.append({QStringLiteral("בוטלה בפקודה"), std::nullopt, u'#' + QString::number(bkInt(d, "reversedBy"))});
    const QString by = d.text("createdBy");
    rows.append({QStringLiteral("נרשמה"), std::nullopt, by.isEmpty() ? I18n::t(QStringLiteral("אוטומטית")) : by});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i > 0)
            details->addWidget(new MRowLine);
        details->addWidget(new BkRow(rows[i]));
    }
    box->addWidget(details);

    auto *lines = new MCard(s.cardPad);
    lines->addWidget(new BkDcHeader);
    for (const JObj &line : d.objs("lines")) {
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
        stack->addWidget(bkText(line.text("code") + QStringLiteral(" · ") + line.text("name"), s.cell, W::c().ink, true));
        if (!line.text("note").isEmpty())
            stack->addWidget(bkText(line.text("note"), s.rowSub, W::c().muted, true));
        row->addWidget(acc, 1, Qt::AlignVCenter);
        for (const char *key : {"debit", "credit"}) {
            auto *fig = new MAmount(bkPlainOrBlank(bkDec(line, key)), s.figure, Type::REGULAR, W::c().ink);
            fig->setFixedWidth(s.wideFigureW);
            row->addWidget(fig, 0, Qt::AlignVCenter | Qt::AlignTrailing);
        }
        // The whole line is the click target, and the account id is copied because the line is
        // gone when the click comes.
        const QString account = line.text("accountId");
        lines->addWidget(new BkHit(cells, [this, account] { router.go(MScreen::bookLedger(account)); }));
    }
    box->addWidget(lines);

    const QString kind = d.text("kind");
    const QStringList linked = d.strings("bankTx");
    const bool mayEdit = app.hasPermission(QStringLiteral("books.edit"));
    // The note needs no permission but is for manual entries; the button below needs books.edit
    // and also appears for other kinds with linked transactions.
    if (!linked.isEmpty() && kind == u"manual") {
        const QString note = linked.size() == 1
                                 ? I18n::t(QStringLiteral("מקושרת לתנועת בנק אחת."))
                                 : I18n::t(QStringLiteral("מקושרת ל-{0} תנועות בנק."), {QString::number(linked.size())});
        box->addWidget(bkText(note, s.note, W::c().muted, true, 0));
    }
    if (!linked.isEmpty() && mayEdit) {
        unbookBtn = new MBtn(kind == u"bank_book" ? QStringLiteral("הסרה מהספרים")
                                                  : QStringLiteral("ביטול הקישור לתנועות הבנק"),
                             MBtnKind::grey);
        unbookBtn->setBusy(isBusy);
        // d refers to the page's stored entry, which a reload replaces, so the action holds a
        // copy.
        const JObj shown = d;
        unbookBtn->setAction([this, shown, linked] { unbook(shown, linked); });
        box->addWidget(unbookBtn, 0, Qt::AlignLeading);
    }
    if (d.boolean("canReverse") && mayEdit) {
        reverseBtn = new MBtn(QStringLiteral("ביטול הפקודה"), MBtnKind::danger, [this] { reverse(); });
        reverseBtn->setBusy(isBusy);
        box->addWidget(reverseBtn, 0, Qt::AlignLeading);
    }
    // These four kinds are left out because the note speaks of entries that follow a source, such
    // as a document or an expense.
    if (kind != u"manual" && kind != u"closing" && kind != u"opening" && kind != u"bank_book") {
        box->addWidget(bkText(QStringLiteral("פקודה אוטומטית: היא משתנה כשמשנים את המקור שלה (המסמך, ההוצאה, ההתאמה או "
                                             "השכר)."),
                              s.note, W::c().muted, false, 0));
    }
    return body;
}

void MBookEntry::unbook(const JObj &shown, const QStringList &ids)
{
    if (isBusy)
        return;
    // The same server call serves both cases and the kind only picks the wording: as the prompts
    // say, a bank_book entry gets reversed, while other entries stay and lose their links.
    const bool removing = shown.text("kind") == u"bank_book";
    const bool sure =
        removing ? bkConfirm(I18n::t(QStringLiteral("להסיר את התנועה מהספרים? נרשמת פקודה הפוכה, והתנועה חוזרת לרשימת "
                                                    "התנועות שלא בספרים.")),
                             I18n::t(QStringLiteral("הסרה מהספרים")))
                 : bkConfirm(I18n::t(QStringLiteral("לבטל את הקישור? הפקודה נשארת, והתנועות חוזרות לרשימת התנועות שלא "
                                                    "בספרים.")),
                             I18n::t(QStringLiteral("ביטול הקישור")));
    if (!sure)
        return;
    setBusy(true);
    const QPointer<MBookEntry> self(this);
    AppModel &model = app;
    Async::spawn([self, &model, ids, removing] { return unbookAll(self, model, ids, removing); });
}

void MBookEntry::reverse()
{
    if (isBusy)
        return;
    // Asked before setBusy(), so a refusal leaves the page as it was.
    if (!bkConfirm(I18n::t(QStringLiteral("לבטל את הפקודה? נרשמת פקודה הפוכה באותו תאריך, והפקודה עצמה נשארת.")),
                   I18n::t(QStringLiteral("ביטול הפקודה"))))
        return;
    setBusy(true);
    const QPointer<MBookEntry> self(this);
    AppModel &model = app;
    const QString entryId = id;
    Async::spawn([self, &model, entryId] { return reverseEntry(self, model, entryId); });
}
