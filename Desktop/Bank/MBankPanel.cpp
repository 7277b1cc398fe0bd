// The bank page's side panel (the picked transaction, or the accounts with the
// list's sums and the backup import) and the table's footer.
#include "Desktop/Bank/MBank.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/bank/BankModel.h"
#include "Desktop/Bank/BankDialog.h"
#include "Desktop/Bank/MBankTable.h"
#include "Desktop/Components/AgorotAmount.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/PointingHand.h"
#include "Desktop/Desk/MDeskHint.h"
#include "Desktop/Desk/MDeskKVBox.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Desk/MDeskChip.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/MLinkWord.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Fills the side panel and the footer under the table from the model's current state. redrawPanel
// shows the picked transaction if it is among the loaded rows and the accounts otherwise, and it
// rebuilds only when a text key made from the shown data changes. redrawFooter picks one of four
// states and stores its name as the footer's object name. footerShown reads that name back when
// the footer comes into view and asks for the next page only in the plain "strip" state, so the
// two have to agree on it.
struct BankPanelStyle
{
    qreal amountSize = 26;
    qreal amountWeight = 650;
    Color credit = W::c().ok;
    Color teal = W::c().check;
    Color card = W::c().deskBg;
    Color chip = W::c().deskFill;
    qreal cardRadius = 9;
    int cardPad = 12;
    Type::Face cardName = Type::deskBody.at(Type::SEMIBOLD);
    Type::Face caption = Type::deskSmall;
    qreal balanceSize = 22;
    Type::Face noBalance{18, 650};
    Type::Face account{11.5, 400};
    qreal importH = 30;
    qreal importRadius = 7;
    Type::Face importFace = Type::deskBody.at(Type::SEMIBOLD);
    qreal importMark = 15;   // the bank's mark on the import button, a square
    qreal importMarkGap = 7; // between that mark and the button's words
    Type::Face footFace = Type::deskControl;
    int footPad = 18;
    int stripH = 18;
    int cardLines = 3;  // between an account card's lines
    int cardGap = 8;    // along a card's head and foot, and the footer's row
    int headBelow = 5;  // under a card's head, beyond the line gap
    int footAbove = 4;  // over a card's foot, beyond the line gap
    qreal cardIcon = 16;    // the bank's icon in an account's card
    qreal retryLink = 13.8; // "ניסיון נוסף" (nominal)
};

const BankPanelStyle &panelStyle()
{
    // Built at first use, since the defaults read the palette and type scale; the one object then
    // serves the cards, the button and the footer.
    static const BankPanelStyle s;
    return s;
}

// The import action of the accounts view: the bank's mark and the title on a chip fill.
class BankImportBtn : public QAbstractButton
{
public:
    // The spoken text is separate because the visible title can be a single word that says too
    // little alone.
    BankImportBtn(QString title, QString accessible) : title(std::move(title))
    {
        setFocusPolicy(Qt::TabFocus); // Tab reaches it and Space presses it, as every control
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(int(panelStyle().importH));
        Kit::speak(this, accessible);
        PointingHand::apply(this);
    }
    QString titleText() const { return I18n::t(title); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const BankPanelStyle &st = panelStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), st.importRadius), st.chip.now());
        const QFont f = Kit::font(st.importFace);
        const QString t = I18n::t(title);
        const qreal tw = Kit::textWidth(t, f);
        const qreal mark = st.importMark;
        // Mark, gap and words are centred as one group. At a width of 300 with words 78 wide, the
        // group is 15 + 7 + 78 = 100, so the mark starts at 100 and the words at 122, before
        // mirroring.
        const qreal total = mark + st.importMarkGap + tw;
        const bool rtl = Kit::rtlLang();
        const qreal x = (width() - total) / 2;
        PoalimMark::paint(p, Kit::mirrored(QRectF(x, (height() - mark) / 2, mark, mark), width(), rtl));
        p.setFont(f);
        p.setPen(W::c().ink.now());
        p.drawText(Kit::mirrored(QRectF(x + mark + st.importMarkGap, 0, tw + 1, height()), width(), rtl), Qt::AlignCenter, t);
    }

private:
    QString title;
};

// Text that doesn't parse as an ISO date gives a dash. Callers cut timestamps to their first 10
// characters, so 2024-03-05T10:00 arrives as 2024-03-05.
QString dayOrDash(const QString &text)
{
    return parseIso(text) ? heDate(text) : QStringLiteral("—");
}

} // namespace

QWidget *MBank::accountCard(const CashAccount &a)
{
    const BankPanelStyle &st = panelStyle();
    auto *card = new MFillBox(st.card, st.cardRadius);
    // The account's id as object name lets one card be found among several.
    card->setObjectName(a.id);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(st.cardPad, st.cardPad, st.cardPad, st.cardPad);
    col->setSpacing(st.cardLines);
    auto *head = new QHBoxLayout;
    head->setSpacing(st.cardGap);
    head->addWidget(new MIcon(Icons::Bank(), st.cardIcon, st.teal));
    head->addWidget(Kit::text(name(a), st.cardName, W::c().ink, {.verbatim = true}), 1);
    col->addLayout(head);
    col->addSpacing(st.headBelow);
    // Stays empty without a balance date, so the caption ends after its first words. The leading
    // space belongs to this part for the same reason.
    QString when;
    if (a.balanceDate)
        when = u' ' + I18n::t(QStringLiteral("· נכון ל-{0}"), {dayOrDash(a.balanceDate->left(10))});
    col->addWidget(Kit::text(I18n::t(QStringLiteral("יתרה נוכחית{0}"), {when}), st.caption, W::c().muted, {.verbatim = true}));
    // Tests for presence, not value: a balance of zero is shown as an amount, and only a missing
    // one as a dash.
    if (a.balance) {
        auto *amount = new AgorotAmount(money(*a.balance, a.currency), st.balanceSize, st.amountWeight);
        // AlignAbsolute keeps the amount on the right; without it Qt would swap AlignRight to the
        // left in a right-to-left layout.
        col->addWidget(amount, 0, Kit::rtlLang() ? Qt::AlignRight | Qt::AlignAbsolute : Qt::AlignLeft);
    } else {
        col->addWidget(Kit::text(QStringLiteral("—"), st.noBalance, W::c().ink, {.verbatim = true}));
    }
    col->addSpacing(st.footAbove);
    auto *foot = new QHBoxLayout;
    foot->setSpacing(st.cardGap);
    QString no = I18n::t(QStringLiteral("חשבון")) + u' ' + cashAcctNo(a);
    // The currency is named only when it isn't ILS, unlike in the account filter's labels, which
    // name it for both.
    if (a.currency != u"ILS")
        no += QStringLiteral(" (") + a.currency + u')';
    foot->addWidget(Kit::text(no, st.account, W::c().sub, {.verbatim = true}));
    foot->addStretch();
    // Any kind other than "personal" gets the business chip.
    const bool personal = a.kind == u"personal";
    foot->addWidget(new MDeskChip(personal ? QStringLiteral("פרטי") : QStringLiteral("עסקי"),
                                  personal ? Tone::warn : Tone::good));
    col->addLayout(foot);
    return card;
}

// Does nothing before the desk is built or while the accounts are unknown. An unchanged key leaves
// the panel's widgets in place, so frequent calls are cheap.
void MBank::redrawPanel()
{
    if (!desk || !m->accounts())
        return;
    const QList<CashAccount> accounts = *m->accounts();
    // A selection that isn't among the loaded rows, for example after a filter change, leaves this
    // empty and the accounts are shown instead.
    std::optional<BankTx> chosen;
    if (selId) {
        for (const BankTx &t : m->rows()) {
            if (t.id == *selId) {
                chosen = t;
                break;
            }
        }
    }
    // Joins what the panel depends on into one text. Transaction T7 at rowsGen 4, with 2 accounts
    // and a loaded list of 120, starts as tx:T7:4|2|1120, followed by the sums, language, edit
    // right and names. The generation makes reloaded rows redraw a picked transaction. A value
    // newly shown in the panel has to join the key, or a change in it alone leaves the old content
    // standing.
    const QString key = (chosen ? QStringLiteral("tx:") + chosen->id + u':' + QString::number(rowsGen)
                                : QStringLiteral("acc")) + u'|' + QString::number(accounts.size()) + u'|'
                        + QString::number(m->loaded()) + QString::number(m->total()) + m->credit().toString()
                        + m->debit().toString() + u'|' + I18n::lang() + u'|' + QString::number(can("bank.edit"))
                        + u'|' + QStringList(m->accountNames().values()).join(u',') + u'|'
                        + cashUpdatedLong(accounts).value_or(QString()) + QString::number(rowsGen * 0);
    // Covers what can change while the number of accounts stays the same: their ids, balances and
    // last imports.
    const QString accountsKey = [&accounts] {
        QString k;
        for (const CashAccount &a : accounts)
            k += a.id + (a.balance ? a.balance->toString() : QString()) + a.lastImport.value_or(QString());
        return k;
    }();
    if (key + accountsKey == panelKey)
        return;
    panelKey = key + accountsKey;
    const BankPanelStyle &st = panelStyle();
    MDeskPanel *panel = desk->panel();
    panel->clear();

    if (chosen) {
        const BankTx &t = *chosen;
        // A transaction without a name is headed by its description. The description row below
        // needs both texts, so the same words don't appear twice.
        const QString title = isBlank(t.name) ? t.description : t.name;
        panel->addWidget(new MDeskPanelHead(title, dayOrDash(t.date.left(10)), Icons::Bank()));
        auto *amount = new AgorotAmount(signedAmount(t), st.amountSize, st.amountWeight);
        // Only money coming in is coloured; a debit keeps the ordinary ink.
        amount->setColor(t.credit ? st.credit : W::c().ink);
        panel->addWidget(amount);
        if (const auto state = cashTxState(t))
            panel->addWidget(new MDeskChip(state->first, state->second));
        auto *box = new MDeskKVBox;
        if (!isBlank(t.name) && !isBlank(t.description))
            box->addWidget(new MDeskKV(QStringLiteral("תיאור"), t.description));
        if (!isBlank(t.details))
            box->addWidget(new MDeskKV(QStringLiteral("פרטים"), t.details));
        if (!isBlank(t.reference))
            box->addWidget(new MDeskKV(QStringLiteral("אסמכתא"), t.reference));
        // Left out when no known account matches the transaction.
        if (const std::optional<CashAccount> a = account(t))
            box->addWidget(new MDeskKV(QStringLiteral("חשבון"), name(*a) + u' ' + cashAcctNo(*a)));
        if (t.balance)
            box->addWidget(new MDeskKV(QStringLiteral("יתרה אחרי התנועה"), money(*t.balance, t.currency)));
        box->addWidget(new MDeskKV(QStringLiteral("סיווג"),
                                   I18n::t(t.classification == u"personal" ? QStringLiteral("פרטי")
                                                                            : QStringLiteral("עסקי"))));
        panel->addWidget(box);
        // The handlers get copies of the ids, because chosen ends with this call while the buttons
        // live on.
        const QString id = t.id;
        panel->addWidget(
            new MDeskPanelBtn(QStringLiteral("פתיחת התנועה"), true, false, Icons::OpenOut(), [this, id] { setOpen(id); }));
        if (t.document) {
            const QString doc = t.document->id;
            panel->addWidget(new MDeskPanelBtn(t.document->label(), false, false, Icons::Receipt(), [this, doc] {
                router.go(MScreen::of(MScreen::Kind::doc, doc));
            }));
        }
        // The two views exclude each other: sums, import button and hint belong to the accounts
        // view only.
        return;
    }

    panel->addWidget(new MDeskPanelHead(I18n::t(QStringLiteral("חשבונות")) + QStringLiteral(" (")
                                            + QString::number(accounts.size()) + u')',
                                        cashUpdatedLong(accounts).value_or(QString()), Icons::Bank()));
    for (const CashAccount &a : accounts)
        panel->addWidget(accountCard(a));
    // Before the first load there are no totals to show, so the box is left out rather than filled
    // with zeros.
    if (m->loaded()) {
        auto *box = new MDeskKVBox;
        box->addWidget(new MDeskKV(QStringLiteral("תנועות"), cashCount(m->total())));
        box->addWidget(new MDeskKV(QStringLiteral("זכות"), money(m->credit(), u"ILS")));
        // The context picks the bookkeeping sense, since the Hebrew word also means "mandatory".
        box->addWidget(new MDeskKV(I18n::inContext(u"debit", QStringLiteral("חובה")), money(m->debit(), u"ILS")));
        panel->addWidget(box);
    }
    if (can("bank.edit")) {
        // One account that came from the bank's backup is enough to turn the button from a first
        // import into a refresh. The action is the same either way.
        const bool poalim =
            std::any_of(accounts.begin(), accounts.end(), [](const CashAccount &a) { return a.fromPoalim(); });
        auto *import = new BankImportBtn(poalim ? QStringLiteral("רענון") : QStringLiteral("ייבוא גיבוי מבנק הפועלים"),
                                         poalim ? QStringLiteral("רענון מבנק הפועלים")
                                                : QStringLiteral("ייבוא גיבוי מבנק הפועלים"));
        import->setObjectName(QStringLiteral("cashImport"));
        connect(import, &QAbstractButton::clicked, this, [this] {
            // The flag is set first because showLayers takes no argument and works from the page's
            // state.
            backup = true;
            showLayers();
        });
        panel->addWidget(import);
    }
    panel->addWidget(new MDeskHint(
        QStringLiteral("אפשר לגרור לכאן את קובץ ה-ZIP מהגיבוי של בנק הפועלים. לחיצה כפולה פותחת את התנועה.")));
}

// The order of the tests matters. Loading comes first, so a retry shows the spinner even if an
// error is still held, and an error comes before the empty text, so a failed request isn't
// reported as no results. A model that has neither loaded nor failed counts as loading.
void MBank::redrawFooter()
{
    if (!footer || !tbl)
        return;
    const BankPanelStyle &st = panelStyle();
    auto *box = static_cast<QVBoxLayout *>(footer->layout());
    Kit::clearLayout(box);
    QString kind;
    if (m->loading() || (!m->loaded() && !m->error())) {
        kind = QStringLiteral("spin");
        box->setContentsMargins(0, st.footPad, 0, st.footPad);
        box->addWidget(new MSpinner(MSpinner::Size::Small), 0, Qt::AlignCenter);
    } else if (m->error()) {
        kind = QStringLiteral("error");
        box->setContentsMargins(0, st.footPad, 0, st.footPad);
        auto *row = new QHBoxLayout;
        row->setSpacing(st.cardGap);
        row->addStretch();
        auto *text = Kit::text(*m->error(), st.footFace, W::c().muted);
        row->addWidget(text);
        // Taken when the link is drawn: with no rows, fetch gets true; with rows already shown it
        // gets false, as when footerShown asks for the next page, so the retry continues the list.
        const bool empty = m->rows().isEmpty();
        row->addWidget(new MLinkWord(QStringLiteral("ניסיון נוסף"), st.retryLink, Type::REGULAR, W::c().link,
                                      [this, empty] { m->fetch(empty); }));
        row->addStretch();
        box->addLayout(row);
    } else if (m->rows().isEmpty()) {
        kind = QStringLiteral("empty");
        box->setContentsMargins(0, st.footPad, 0, st.footPad);
        auto *text = Kit::text(QStringLiteral("לא נמצאו תנועות בתקופה ובמסננים שנבחרו."), st.footFace, W::c().muted);
        text->setAlign(MText::Align::Center);
        box->addWidget(text);
    } else {
        kind = QStringLiteral("strip");
        box->setContentsMargins(0, 0, 0, 0);
        // An empty strip 18 high gives the footer a body under the last row, and with it something
        // that can come into view and trigger the next page.
        auto *strip = new QWidget;
        strip->setFixedHeight(st.stripH);
        box->addWidget(strip);
    }
    // More than a label: footerShown decides by this name.
    footer->setObjectName(kind);
    footer->adjustSize();
    // Handed over again because its content and size have just changed.
    tbl->setFooter(footer);
}

// Runs when the table reports its footer in view. With 120 transactions in pages of 50, it asks
// again after 50 and after 100, and stops once done() holds. Under an error the name isn't
// "strip", so scrolling doesn't repeat a failed request; the link does that. loading() is tested
// as well, since the footer may not be redrawn yet after a request began, and one page would be
// asked for twice.
void MBank::footerShown()
{
    if (footer && footer->objectName() == u"strip" && m->loaded() && !m->done() && !m->loading())
        m->fetch(false);
}
