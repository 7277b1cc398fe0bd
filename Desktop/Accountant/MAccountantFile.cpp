/*
 * Builds the page of one client's file for one month: figures, downloads and, when material is
 * missing, a request to the owner. The model brings the file and the store runs the downloads and
 * the request. A change in the model rebuilds the whole content, while a change of busy state only
 * touches the buttons already there. Both paths meet in the map of buttons, whose keys also form
 * the store's busy keys.
 */
#include "Desktop/Accountant/MAccountantFile.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/accountant/AccountantStore.h"
#include "Core/ui/accountant/AccountantFileModel.h"
#include "Core/ui/accountant/AccountantTexts.h"
#include "Desktop/Accountant/MAccountantNote.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MScreen.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct FileStyle
{
    int gap = 16;
    qreal cardPad = 16;
    int rowGap = 10;
    int rowPad = 10;
    int rowSpacing = 12;
    Type::Face loading = Type::caption;
    Type::Face body = Type::body;
    Type::Face amount = Type::body.at(650);
    Type::Face heading{13.6, 650};
    int headGap = 6;
    Type::Face note = Type::caption;
    int notePadX = 12;
    int notePadY = 10;
    qreal noteRadius = 10;
};

const FileStyle &fileStyle()
{
    static const FileStyle s;
    return s;
}

} // namespace

MAccountantFile::MAccountantFile(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(app), store(AppStores::of(app).feature<AccountantStore>()),
      m(new AccountantFileModel(app, screen.id(), screen.month()))
{
    setObjectName(QStringLiteral("MAccountantFile"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::cpafile).title(), this);
    page->setShowNew(true);
    page->setBack(false);
    box->addWidget(page);
    connect(m.get(), &AccountantFileModel::changed, this, &MAccountantFile::redraw);
    connect(&store, &AccountantStore::busyChanged, this, &MAccountantFile::refreshBusy);
    // Draws once before any load, so the page has content from the start: the loading line, unless
    // the model already holds a file or an error.
    redraw();
    // What it put together of translated words is put together again in a new language.
    Kit::redoOnLang(this, [this] { redraw(); });
}

MAccountantFile::~MAccountantFile()
{
    // The members are destroyed before the QObject base drops its connections, so a signal in
    // between would reach a slot that uses members already gone. The store is not owned here and
    // goes on signalling after the page.
    m->disconnect(this);
    store.disconnect(this);
}

void MAccountantFile::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Asked for at each showing, not only the first; the result arrives through the model's
    // changed signal.
    m->load();
}

void MAccountantFile::redraw()
{
    page->setTitle(m->file() ? m->file()->name : MScreen(MScreen::Kind::cpafile).title());
    // Emptied before content() fills it again, so no key is left over from the former content,
    // such as "remind" once nothing is missing.
    buttons.clear();
    page->setContent(content());
    // The new buttons know nothing of work already running; this puts the spinner back on a
    // download that outlives the redraw.
    refreshBusy();
}

QWidget *MAccountantFile::content()
{
    const FileStyle &st = fileStyle();
    auto *col = new QWidget;
    auto *box = new QVBoxLayout(col);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(st.gap);
    const auto &file = m->file();
    if (!file) {
        // Without a file there is either an error to show or a load still under way; both leave
        // before any figure is read.
        if (m->err()) {
            auto *card = new MCard(st.cardPad);
            card->addWidget(Kit::text(*m->err(), st.body, W::c().ink, {.lines = 0}));
            box->addWidget(card);
        } else {
            box->addWidget(Kit::text(QStringLiteral("טוענים…"), st.loading, W::c().muted));
        }
        box->addStretch(1);
        return col;
    }
    const AccountantFile &f = *file;
    const auto period = accountantVatPeriod(f);
    // Goes behind the VAT titles as ", " and the period, or adds nothing when the file has no
    // period.
    const QString periodText = period ? QStringLiteral(", ") + *period : QString();
    // The label takes all spare width, which pushes the amount or button to the far end. Labels
    // arrive translated, hence verbatim.
    const auto row = [&](QVBoxLayout *into, const QString &label, QWidget *end) {
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, st.rowPad, 0, st.rowPad);
        line->setSpacing(st.rowSpacing);
        line->addWidget(Kit::text(label, st.body, W::c().ink, {.verbatim = true, .lines = 0}), 1);
        line->addWidget(end);
        into->addLayout(line);
    };
    const auto amount = [&](const Decimal &d) {
        MText *t = Kit::text(money(d, u"ILS"), st.amount, W::c().ink, {.verbatim = true});
        // Keeps the amount laid out left to right on a right-to-left page too.
        t->setLayoutDirection(Qt::LeftToRight);
        return t;
    };
    auto *figures = new MCard(st.cardPad);
    figures->contentLayout()->setSpacing(st.rowGap);
    row(figures->contentLayout(), I18n::t(QStringLiteral("מחזור לפי חשבוניות, {0}"), {m->monthName()}),
        amount(f.income));
    row(figures->contentLayout(), I18n::t(QStringLiteral("הוצאות לפני מע״מ, {0}"), {m->monthName()}),
        amount(f.expenses));
    // An exempt dealer has no VAT row here and no VAT report among the downloads below.
    if (!accountantExempt(f))
        row(figures->contentLayout(), I18n::t(QStringLiteral("מע״מ לתשלום")) + periodText, amount(f.vatDue));
    box->addWidget(figures);
    // The heading sits close over the card it names.
    auto *filesBlock = new QVBoxLayout;
    filesBlock->setSpacing(st.headGap);
    filesBlock->addWidget(Kit::text(QStringLiteral("קבצים לחודש"), st.heading, W::c().ink));
    box->addLayout(filesBlock);
    auto *files = new MCard(st.cardPad);
    files->contentLayout()->setSpacing(st.rowGap);
    struct Download
    {
        QString kind;
        QString title;
    };
    // The kind serves three ends: what the store is asked for, the button's key and the last part
    // of its busy key.
    QList<Download> downloads;
    if (!accountantExempt(f))
        downloads.append({QStringLiteral("vat"), I18n::t(QStringLiteral("דוח מע״מ")) + periodText});
    downloads.append({QStringLiteral("pnl"), I18n::t(QStringLiteral("דוח הכנסות והוצאות"))});
    downloads.append({QStringLiteral("expenses"), I18n::t(QStringLiteral("מסמכי ההוצאות (ZIP)"))});
    for (const Download &d : downloads) {
        // Copied because the click comes long after the loop's `d` is gone.
        const QString kind = d.kind;
        auto *pill = new MBtn(QStringLiteral("הורדה"), MBtnKind::grey, [this, kind] { download(kind); });
        pill->setSmall(true);
        pill->setObjectName(kind);
        // The buttons all say "download": a reader hears which file each brings.
        pill->setAccessibleDescription(d.title);
        buttons.insert(kind, pill);
        row(files->contentLayout(), d.title, pill);
    }
    filesBlock->addWidget(files);
    // An empty list leaves out both the note and the request button.
    const QStringList missing = accountantMissing(f, m->monthName());
    if (!missing.isEmpty()) {
        const QString ask = I18n::t(QStringLiteral("\"בקשה מבעל העסק\" שולח לו תזכורת."));
        box->addWidget(new MAccountantNote(missing.join(u' ') + u' ' + ask, st.note, st.notePadX, st.notePadY, st.noteRadius));
        auto *remindBtn = new MBtn(QStringLiteral("בקשה מבעל העסק"), MBtnKind::blue, [this] { remind(); });
        remindBtn->setWide(true);
        remindBtn->setObjectName(QStringLiteral("remind"));
        buttons.insert(QStringLiteral("remind"), remindBtn);
        box->addWidget(remindBtn);
    }
    box->addStretch(1);
    return col;
}

void MAccountantFile::refreshBusy()
{
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
        // The map does not own the buttons: an entry turns null when its button is deleted.
        if (!it.value())
            continue;
        const bool busy = store.isBusy(AccountantStore::fileKey(m->id(), m->month(), it.key()));
        it.value()->setBusy(busy);
        // After a successful request the button stays disabled. The flag lives in the page, so a
        // redraw with a new button does not lift that.
        if (it.key() == u"remind")
            it.value()->setDisabled(busy || askedOwner);
    }
}

void MAccountantFile::download(const QString &kind)
{
    store.download(m->id(), m->month(), kind, FilePanels::taskSaver(this));
}

void MAccountantFile::remind()
{
    if (askedOwner)
        return;
    // The request may end after the page was closed; the guarded pointer is null then and the
    // answer is dropped. A failed request leaves the flag unset, so the owner can be asked again.
    const QPointer<MAccountantFile> self(this);
    store.remind(m->id(), m->month(), [self](bool ok) {
        if (!self || !ok)
            return;
        self->askedOwner = true;
        // Setting the flag sends no signal, so the button is brought up to date here.
        self->refreshBusy();
    });
}
