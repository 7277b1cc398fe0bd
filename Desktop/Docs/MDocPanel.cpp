/*
 * Builds the side column of a document's page: the header card, any notices, the follow-up buttons
 * and, once the document is issued, its lines, totals and delivery. The constructor assembles
 * everything in reading order, and a builder that returns null leaves its card out. Buttons hand
 * their work to the page, its model or the router and change nothing here themselves. Nothing is
 * updated in place either: MDocPage builds a whole new panel when the model, the user or the
 * business changes, so permissions, busy state and the pending decision are read once, during
 * construction.
 */
#include "Desktop/Docs/MDocPanel.h"

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/Text.h"
#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/Catalog.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/docs/DocModel.h"
#include "Core/ui/docs/DocRules.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocStatus.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MPill.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/DiChip.h"
#include "Desktop/Docs/DocActBtn.h"
#include "Desktop/Docs/DocNoteBox.h"
#include "Desktop/Docs/DocTotalsCard.h"
#include "Desktop/Docs/DocPageRules.h"
#include "Desktop/Components/AgorotAmount.h"
#include "Desktop/Docs/MMinusPairRow.h"
#include "Desktop/Docs/DocPageStyle.h"
#include "Desktop/Docs/MDocPage.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A money text with its agorot drawn small, in the given colour.
AgorotAmount *agorot(const QString &text, qreal size, qreal weight, const Color &color, QWidget *parent)
{
    auto *amount = new AgorotAmount(text, size, weight, parent);
    amount->setColor(color);
    return amount;
}

// A rounded box of one colour holding a column.
class PanelBox : public QWidget
{
public:
    // Padding and spacing come from the caller: items() passes 0 for both, so that its rows and
    // the button under them reach the box's edges and each row brings its own side padding.
    PanelBox(const Color &fill, qreal radius, qreal pad, int spacing, QWidget *parent)
        : QWidget(parent), fill(fill), radius(radius), column(new QVBoxLayout(this))
    {
        column->setContentsMargins(int(pad), int(pad), int(pad), int(pad));
        column->setSpacing(spacing);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    }
    QVBoxLayout *box() const { return column; }

protected:
    // Fits the wrapped texts after each change of width. Only direct MText children are visited,
    // so a text that must get its full height here has to be parented to the box itself and not to
    // a row inside it.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // Wrapped texts take the height their lines need at the width they now have.
        const QMargins m = column->contentsMargins();
        // The width left for text: a box 300 wide with a padding of 16 leaves 268.
        const int inner = width() - m.left() - m.right();
        for (MText *t : findChildren<MText *>(Qt::FindDirectChildrenOnly)) {
            // The height is set only when it differs, since a new minimum height asks for another
            // layout pass; once the values agree the resizing settles. The minimum is also lowered
            // again when the box grows wider and a text needs fewer lines.
            if (t->hasHeightForWidth() && t->minimumHeight() != t->heightForWidth(inner))
                t->setMinimumHeight(t->heightForWidth(inner));
        }
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(fill.now());
        p.drawPath(Kit::rounded(rect(), radius));
    }

private:
    Color fill;
    qreal radius;
    QVBoxLayout *column;
};

// A vertical rule between the type name and the number.
class PanelRule : public QWidget
{
public:
    explicit PanelRule(QWidget *parent) : QWidget(parent)
    {
        const DocPageStyle &st = docPageStyle();
        setFixedSize(int(st.ruleWidth), int(st.ruleHeight));
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), W::c().sub.faded(0.5).now()); }
};

// The client: a round lettered avatar and the name.
class ClientButton : public MHandButton
{
public:
    // The name is painted by hand and has no label child, so the accessible name is what assistive
    // tools read and what MDocPanel::texts() collects for this button.
    ClientButton(const QString &name, QWidget *parent) : MHandButton(parent), name(name)
    {
        setAccessibleName(name);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    // Asks for room for the avatar, the gap, the full name and a little slack. With an avatar of
    // 30, a gap of 10, a name 80 wide and a slack of 4 the hint is 124 by 30. A narrower button is
    // still valid, because painting elides the name.
    QSize sizeHint() const override
    {
        const DocPageStyle &st = docPageStyle();
        return QSize(int(st.avatar + st.headGap + Kit::textWidth(name, Kit::font(st.clientName, 400)) + st.clientSlack),
                     int(st.avatar));
    }

protected:
    // Positions are worked out left to right and then mirrored for a right-to-left layout. In a
    // button 124 wide with an avatar of 30 and a gap of 10, the circle at 0–30 moves to 94–124 and
    // the name's area at 40–124 moves to 0–84. Any new part has to go through the same mirroring
    // or it will overlap the others in Hebrew.
    void paintEvent(QPaintEvent *) override
    {
        const DocPageStyle &st = docPageStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QRectF circle = Kit::mirrored(QRectF(0, 0, st.avatar, st.avatar), width(), rtl);
        QLinearGradient g(circle.topLeft(), circle.bottomLeft());
        g.setColorAt(0, st.avatarTop.now());
        g.setColorAt(1, st.avatarBottom.now());
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(circle);
        p.setPen(W::c().white.now());
        p.setFont(Kit::font(st.avatarLetter, Type::SEMIBOLD));
        p.drawText(circle, Qt::AlignCenter, firstLetter(name));
        const QRectF text = Kit::mirrored(QRectF(st.avatar + st.headGap, 0, width() - st.avatar - st.headGap, height()),
                                          width(), rtl);
        p.setPen(W::c().ink.now());
        const QFont font = Kit::font(st.clientName, Type::REGULAR);
        p.setFont(font);
        // The name is cut to the width it really has, which may be less than sizeHint() asked for.
        p.drawText(text, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), Kit::elide(name, font, text.width()));
    }

private:
    QString name;
};

// The main send button: a blue capsule with the share icon and the title.
class SendButton : public MHandButton
{
public:
    explicit SendButton(QWidget *parent) : MHandButton(parent)
    {
        Kit::speak(this, QStringLiteral("שליחה ללקוח"));
        setFixedHeight(int(docPageStyle().sendHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    // Icon, gap and title are centred as one group. In a button 300 wide, an icon of 18, a gap of
    // 8 and a title 74 wide make 100, so the group starts at 100: the icon at 100–118 and the
    // title at 126–200. Right to left these become 182–200 and 100–174.
    void paintEvent(QPaintEvent *) override
    {
        const DocPageStyle &st = docPageStyle();
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().blue.now());
        p.drawPath(Kit::rounded(rect(), Kit::CAPSULE));
        const QFont font = Kit::font(st.sendText, Type::SEMIBOLD);
        // Measured after translation, because the centring depends on the width of the words that
        // are drawn.
        const QString text = I18n::t(QStringLiteral("שליחה ללקוח"));
        const qreal tw = Kit::textWidth(text, font);
        const qreal start = (width() - (st.sendIcon + st.sendGap + tw)) / 2;
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        Kit::paintIcon(p, Icons::Share(),
                       Kit::mirrored(QRectF(start, (height() - st.sendIcon) / 2, st.sendIcon, st.sendIcon), width(), rtl),
                       W::c().white.now(), false);
        p.setPen(W::c().white.now());
        p.setFont(font);
        p.drawText(Kit::mirrored(QRectF(start + st.sendIcon + st.sendGap, 0, tw, height()), width(), rtl),
                   Qt::AlignCenter, text);
    }
};

// True once the document has left the draft stage. A cancelled document counts as well, so it
// keeps its lines, totals, delivery card and send button.
bool panelIssued(const Doc &doc)
{
    return doc.status == u"issued" || doc.status == u"cancelled";
}

} // namespace

// MDocPage::refreshPanel() constructs the new panel while the old one still exists, and that order
// matters: dockCard() below moves the page's side card out of the old panel into this one. Were
// the old panel disposed first, the card would go with it, along with what it had loaded. The
// header card must already be in the column, since the side card is inserted at the current count,
// which places it directly under the header.
MDocPanel::MDocPanel(MDocPage &page, const DocDetail &detail, QWidget *parent)
    : QWidget(parent), page(page), detail(detail)
{
    const DocPageStyle &st = docPageStyle();
    const Doc &doc = detail.doc;
    setFixedWidth(int(st.panelWidth));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(st.panelGap));

    col->addWidget(headerCard());
    // Another area's card (a rent document's): it takes no room when it has nothing to say.
    page.dockCard(col, col->count());
    if (QWidget *alloc = allocNote())
        col->addWidget(alloc);
    if (QWidget *base = baseNote())
        col->addWidget(base);
    if (QWidget *donation = donationNotice())
        col->addWidget(donation);
    // The row linking a document with its counterpart is left out for imported documents, even
    // when they name one.
    if (const std::optional<MinusRef> pair = doc.minusPair(); pair && !doc.isImported()) {
        MRouter *nav = &page.routerRef();
        col->addWidget(new MMinusPairRow(doc, *pair, [nav](QString id) { nav->go(MScreen::doc(id)); }, this));
    }
    // The box receives the decision in progress, if there is one. MDocPage::decide() records it
    // and rebuilds the panel at once, then clears it and rebuilds again when the answer has been
    // stored.
    if (const std::optional<DocRules::Note> n = DocRules::note(doc)) {
        // The handlers hold the page and copies of values, never this panel: decide() replaces the
        // panel while the press is still being handled, so a captured `this` could be left
        // dangling. The page itself stays, since the panel is one of its descendants.
        MDocPage *owner = &page;
        note = new DocNoteBox(*n, page.can(QStringLiteral("documents.draft")), page.deciding(),
                              [owner, doc](const QString &decision) { owner->decide(doc, decision); }, this);
        col->addWidget(note);
    }
    // Sending needs all three: the document is issued or cancelled, it was made here and not
    // imported, and the user may send.
    if (panelIssued(doc) && !doc.isImported() && page.can(QStringLiteral("documents.send"))) {
        send = new SendButton(this);
        MDocPage *owner = &page;
        // Only raises the page's flag; the page creates the sheet and lowers the flag when the
        // sheet closes.
        send->setAction([owner] { owner->setSendOpen(true); });
        col->addWidget(send);
    }
    col->addWidget(pairs());
    // A draft's panel ends with the follow-up buttons; everything in this block is for issued and
    // cancelled documents.
    if (panelIssued(doc)) {
        const QString title = doc.title.trimmed();
        auto *section = Kit::text(title.isEmpty() ? QStringLiteral("המסמך") : title, {st.sectionTitle, st.sectionWeight}, W::c().ink, {.verbatim = !title.isEmpty(), .parent = this});
        section->setMaxLines(0);
        section->setContentsMargins(0, int(st.sectionGap), 0, 0);
        col->addWidget(section);
        // An imported receipt shows no lines card even when it carries lines; its totals still
        // follow.
        if (!detail.lines.isEmpty() && !(doc.type == u"receipt" && doc.isImported()))
            col->addWidget(items());
        col->addWidget(new DocTotalsCard(DocRules::totals(detail, page.patur(), israelToday()), this));
        // An imported document gets the delivery card only when it has a delivery state other than
        // "none". Documents made here get the card in any case.
        const bool shipState = doc.delivery && doc.delivery->state != u"none";
        if (!doc.isImported() || shipState)
            col->addWidget(shipping());
    }
    // Takes up the spare height, so that a short panel keeps its cards together at the top beside
    // a tall PDF pane.
    col->addStretch(1);
}

// Looks a follow-up button up by the title it was built with, before translation, so the Hebrew
// source text works in any language. Gives null when the document's state or the user's rights
// left that action out.
DocActBtn *MDocPanel::action(const QString &title) const
{
    for (DocActBtn *b : acts) {
        if (b->title() == title)
            return b;
    }
    return nullptr;
}

// Collects the words on the panel as the user reads them, at any depth, the docked side card
// included. Titles kept in the source language are translated here, while MText and DiChip hand
// over their own text.
QStringList MDocPanel::texts() const
{
    QStringList all;
    for (QWidget *w : findChildren<QWidget *>()) {
        // Visibility is judged relative to the panel and not to the screen, so the result is the
        // same before the window is shown; only parts hidden inside the panel are skipped.
        if (!w->isVisibleTo(const_cast<MDocPanel *>(this)))
            continue;
        if (auto *t = qobject_cast<MText *>(w))
            all << t->shown();
        else if (auto *pill = qobject_cast<MPill *>(w))
            all << I18n::t(pill->text());
        else if (auto *b = qobject_cast<MBtn *>(w))
            all << I18n::t(b->title());
        else if (auto *l = qobject_cast<MLink *>(w))
            all << I18n::t(l->title());
        else if (auto *chip = qobject_cast<DiChip *>(w))
            all << chip->text();
        else if (auto *a = qobject_cast<DocActBtn *>(w))
            all << I18n::t(a->title());
        else if (!w->accessibleName().isEmpty() && qobject_cast<MHandButton *>(w))
            all << w->accessibleName();
    }
    return all;
}

// Lays out the type, a rule, the number and the status pill on one row, then the total, then the
// client. The pill and the number are created before the type's font is settled, because their
// size hints decide how much room the type has left.
QWidget *MDocPanel::headerCard()
{
    const DocPageStyle &st = docPageStyle();
    const Doc &doc = detail.doc;
    auto *card = new PanelBox(W::c().card, st.cardRadius, st.cardPad, int(st.headGap), this);
    auto *row = new QHBoxLayout;
    row->setSpacing(int(st.headGap));
    auto *type = Kit::text(doc.typeName, {st.typeSize, st.typeWeight}, W::c().ink, {.parent = card});
    type->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(type, 0, Qt::AlignVCenter);
    row->addWidget(new PanelRule(card), 0, Qt::AlignVCenter);
    // A number stands as written; a draft's "טיוטה" in the number's place is a word
    // of the interface and is translated (a number holds no Hebrew to translate).
    auto *number = Kit::text(DraftText::numberText(doc), {st.typeSize, st.typeWeight}, W::c().ink, {.parent = card});
    row->addWidget(number, 0, Qt::AlignVCenter);
    row->addStretch(1);
    const StatusLabel status = statusOf(doc, israelToday());
    auto *pill = new MPill(status.text, status.tone, card);
    row->addWidget(pill, 0, Qt::AlignVCenter);
    // A long type name shrinks (down to 70 %) before it is cut.
    const qreal room = st.panelWidth - 2 * st.cardPad - pill->sizeHint().width() - number->sizeHint().width()
                       - st.ruleWidth - 3 * st.headGap - 4;
    const qreal natural = Kit::textWidth(I18n::t(doc.typeName), Kit::font(st.typeSize, st.typeWeight));
    // The font shrinks in proportion to the shortage. A name 200 wide with 160 to fit in gets 160
    // / 200 = 0.8 of its size; with only 100 the ratio would be 0.5, so the lower limit of 0.7
    // applies and the rest is cut. A name that fits keeps its font.
    if (natural > room && natural > 0)
        type->setFont(std::max(st.typeSize * st.typeShrink, st.typeSize * room / natural), st.typeWeight);
    card->box()->addLayout(row);
    card->box()->addWidget(agorot(money(shownTotal(doc), doc.currency), st.amountSize,
                                                         st.amountWeight, W::c().ink, card));
    // A document without a client name has no client button at all, and `client` is not set here.
    if (!doc.clientName.isEmpty()) {
        client = new ClientButton(doc.clientName, card);
        MRouter *nav = &page.routerRef();
        const std::optional<QString> id = doc.clientId;
        // A document may name a client without holding an id for one. The name is then still
        // shown, and pressing it does nothing.
        client->setAction([nav, id] {
            if (id)
                nav->go(MScreen::client(*id));
        });
        card->box()->addWidget(client, 0, Qt::AlignLeading);
    }
    return card;
}

// The card about the allocation number. Returns null when allocInfo() has nothing to say about
// this document, and the constructor then adds nothing.
QWidget *MDocPanel::allocNote()
{
    const DocPageStyle &st = docPageStyle();
    const std::optional<AllocInfo> info = allocInfo(detail.doc);
    if (!info)
        return nullptr;
    auto *card = new PanelBox(W::c().soft, st.cardRadius, st.noteCardPad, int(st.noteGap), this);
    card->box()->addWidget(Kit::text(info->title, {st.noteTitle, Type::SEMIBOLD}, W::c().ink, {.parent = card}));
    if (info->text) {
        auto *t = Kit::text(*info->text, {st.noteText, Type::REGULAR}, W::c().sub, {.parent = card});
        t->setMaxLines(0);
        card->box()->addWidget(t);
    }
    // The request button appears only when the notice is a warning or critical and the user may
    // issue documents; with other tones the card just informs.
    if ((info->tone == Tone::warn || info->tone == Tone::crit) && page.can(QStringLiteral("documents.issue"))) {
        // The handler keeps a plain pointer to the model. That relies on MDocPage's destructor,
        // which deletes its child widgets, this panel among them, before it lets go of the model.
        DocModel *m = &page.model();
        const QString id = detail.doc.id;
        allocBtn = new MBtn(QStringLiteral("בקשת מספר הקצאה"), MBtnKind::grey, [m, id] { m->allocate(id); }, card);
        allocBtn->setSmall(true);
        card->box()->addSpacing(int(st.noteButtonGap));
        card->box()->addWidget(allocBtn, 0, Qt::AlignLeading);
    }
    return card;
}

// Returns null unless the model reports an original left standing. The page rebuilds the panel on
// baseLeftChanged, so the card comes and goes with that state.
QWidget *MDocPanel::baseNote()
{
    // The credit note takes back the whole of a document that still stands: the
    // cancel that goes with it did not happen, and is offered here again.
    const std::optional<Doc> &base = page.model().baseLeft();
    if (!base)
        return nullptr;
    const DocPageStyle &st = docPageStyle();
    auto *card = new PanelBox(W::c().soft, st.cardRadius, st.noteCardPad, int(st.noteGap), this);
    auto *title = Kit::text(QStringLiteral("המסמך המקורי לא סומן כמבוטל"), {st.noteTitle, Type::SEMIBOLD}, W::c().ink,
                            {.parent = card});
    title->setMaxLines(0);
    card->box()->addWidget(title);
    // The sentence is translated first and the original's type and number are filled in
    // afterwards, for example "type | 1042". The finished text is passed as verbatim so that it is
    // not looked up for translation a second time.
    auto *t = Kit::text(I18n::t(QStringLiteral("חשבונית הזיכוי מזכה את {0} במלואה, והיא עדיין פתוחה."),
                                {I18n::t(base->typeName) + QStringLiteral(" | ") + DraftText::numberText(*base)}),
                        {st.noteText, Type::REGULAR}, W::c().sub, {.verbatim = true, .parent = card});
    t->setMaxLines(0);
    card->box()->addWidget(t);
    if (page.can(QStringLiteral("documents.draft"))) {
        DocModel *m = &page.model();
        cancelBaseBtn = new MBtn(QStringLiteral("סימון כמבוטל"), MBtnKind::grey, [m] { m->cancelBase(); }, card);
        cancelBaseBtn->setSmall(true);
        // No re-enabling is needed anywhere: a change of the model's busy state rebuilds the
        // panel, and the new button reads the state afresh.
        cancelBaseBtn->setEnabled(!m->busy());
        card->box()->addSpacing(int(st.noteButtonGap));
        card->box()->addWidget(cancelBaseBtn, 0, Qt::AlignLeading);
    }
    return card;
}

// DocPageRules decides whether there is a notice, its words and which buttons it offers; this
// method only draws the answer and returns null when there is none.
QWidget *MDocPanel::donationNotice()
{
    const DocPageStyle &st = docPageStyle();
    DocPageRules::Rights rights;
    // Without a signed-in user the permissions stay empty, so the rules judge the document as they
    // would for somebody with no rights.
    rights.signedIn = page.appModel().me().has_value();
    if (rights.signedIn)
        rights.permissions = page.appModel().me()->permissions;
    const std::optional<DocPageRules::DonationNotice> n = DocPageRules::donationNotice(detail.doc, rights);
    if (!n)
        return nullptr;
    auto *card = new PanelBox(W::c().soft, st.cardRadius, st.noteCardPad, int(st.noteGap), this);
    // A role other than the three named here falls back to the ordinary ink colour.
    const Color ink = n->colorRole == u"good"   ? W::c().ok
                      : n->colorRole == u"info" ? st.donationBlue
                      : n->colorRole == u"crit" ? W::c().danger
                                                : W::c().ink;
    card->box()->addWidget(Kit::text(n->title, {st.noteTitle, Type::SEMIBOLD}, ink, {.parent = card}));
    if (!n->detail.isEmpty()) {
        auto *d = Kit::text(n->detail, {st.noteText, Type::REGULAR}, W::c().sub, {.verbatim = true, .parent = card});
        d->setMaxLines(0);
        card->box()->addWidget(d);
    }
    if (n->report) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, int(st.noteButtonGap), 0, 0);
        row->setSpacing(int(st.noteButtonsGap));
        MDocPage *owner = &page;
        const QString id = detail.doc.id;
        const bool busy = page.model().busy();
        reportBtn = new MBtn(QStringLiteral("דיווח לרשות המיסים"), MBtnKind::grey, [owner, id] { owner->donationReport(id, false); },
                             card);
        reportBtn->setSmall(true);
        reportBtn->setBusy(busy);
        row->addWidget(reportBtn);
        // The anonymous button sits inside the report row, so it can appear only when reporting
        // itself is offered. Both buttons call the same operation and differ only in the flag.
        if (n->anonymous) {
            anonBtn = new MBtn(QStringLiteral("דיווח בעילום שם"), MBtnKind::ghost,
                               [owner, id] { owner->donationReport(id, true); }, card);
            anonBtn->setSmall(true);
            anonBtn->setDisabled(busy);
            row->addWidget(anonBtn);
        }
        row->addStretch(1);
        card->box()->addLayout(row);
    }
    return card;
}

// Turns the action keys from DocPageRules::followActions() into buttons, two to a row and in the
// order given. Which actions are allowed is decided there; here a key is only matched to a title,
// an icon and a page operation. An empty list still returns a widget, with no rows in it.
QWidget *MDocPanel::pairs()
{
    const DocPageStyle &st = docPageStyle();
    const Doc &doc = detail.doc;
    DocPageRules::Rights rights;
    rights.signedIn = page.appModel().me().has_value();
    if (rights.signedIn)
        rights.permissions = page.appModel().me()->permissions;
    const QStringList keys =
        DocPageRules::followActions(doc, rights, BusinessStore::of(page.appModel()).business(), page.model().originalFailed());
    MDocPage *owner = &page;
    // Copied so that the handlers own the detail they act on and do not depend on the life of this
    // panel.
    const DocDetail d = detail;
    const bool busy = page.model().busy();
    auto *grid = new QWidget(this);
    auto *rows = new QVBoxLayout(grid);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(int(st.gridGap));
    QHBoxLayout *row = nullptr;
    // Any key not matched by name ends in the last branch and becomes the download button, so a
    // new kind of action needs its own branch before that one.
    for (const QString &key : keys) {
        DocActBtn *b = nullptr;
        if (key == u"edit") {
            MRouter *nav = &page.routerRef();
            const QString id = doc.id;
            b = new DocActBtn(QStringLiteral("עריכה"), Icons::Edit(), false, busy, [nav, id] { nav->go(MScreen::editor(id)); },
                              grid);
        } else if (key == u"copy")
            b = new DocActBtn(QStringLiteral("שכפול"), Icons::Copy(), false, busy, [owner, d] { owner->copyDoc(d); }, grid);
        else if (key == u"invoice")
            b = new DocActBtn(QStringLiteral("הפקת חשבונית"), Icons::DocPlus(), false, busy,
                              [owner, doc] { owner->invoiceFromQuote(doc); }, grid);
        else if (key == u"credit")
            b = new DocActBtn(QStringLiteral("חשבונית זיכוי"), Icons::DiCredit(), false, busy,
                              [owner, d] { owner->creditDoc(d); }, grid);
        else if (key == u"void")
            b = new DocActBtn(QStringLiteral("ביטול הקבלה"), VOID_ICON(), true, busy, [owner] { owner->setVoidOpen(true); },
                              grid);
        else if (key == u"receipt")
            b = new DocActBtn(QStringLiteral("הפקת קבלה"), Icons::Receipt(), false, busy,
                              [owner, d] { owner->receiptDoc(d); }, grid);
        else
            b = new DocActBtn(QStringLiteral("הורדה"), Icons::Download(), false, busy, [owner, doc] { owner->download(doc); },
                              grid);
        // A new row starts at the first button and whenever the current row holds two: five keys
        // give rows of two, two and one.
        if (!row || row->count() == 2) {
            row = new QHBoxLayout;
            row->setSpacing(int(st.gridGap));
            rows->addLayout(row);
        }
        row->addWidget(b);
        acts << b;
    }
    return grid;
}

// The card of the document's lines: a head with the count, one row per line and, for a delivery
// note, the button that opens the monthly invoice sheet.
QWidget *MDocPanel::items()
{
    const DocPageStyle &st = docPageStyle();
    const Doc &doc = detail.doc;
    AppModel &app = page.appModel();
    const bool coverable = DocRules::coverSources().contains(doc.type);
    // The lines not yet covered by a tax invoice; comparing their number with that of all lines
    // tells whether any has been covered.
    const QList<Line> free = DocRules::freeLines(detail.lines);
    auto *card = new PanelBox(W::c().card, st.linesRadius, 0, 0, this);

    auto *head = new QWidget(card);
    auto *hb = new QVBoxLayout(head);
    hb->setContentsMargins(int(st.linesPadSide), int(st.linesHeadTop), int(st.linesPadSide), int(st.linesHeadBottom));
    hb->setSpacing(int(st.linesHeadLines));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(int(st.linesTitleGap));
    titleRow->addWidget(Kit::text(coverable && doc.type != u"proforma" ? QStringLiteral("שורות") : QStringLiteral("פריטים"), {st.linesTitle, Type::SEMIBOLD}, W::c().ink, {.parent = head}));
    titleRow->addWidget(Kit::text(QStringLiteral("· ") + QString::number(detail.lines.size()), {st.linesTitle, Type::REGULAR}, W::c().muted, {.verbatim = true, .parent = head}));
    titleRow->addStretch(1);
    hb->addLayout(titleRow);
    // The caption appears only once some line is covered. If two lines remain, one of 100 net with
    // 18 VAT and one of 50 with 9, it shows 177; if none remains, it says that every line has its
    // invoice.
    if (coverable && free.size() != detail.lines.size()) {
        QString caption;
        if (!free.isEmpty()) {
            Decimal sum(0);
            // A net or VAT amount that is missing counts as zero, so one incomplete line does not
            // stop the sum.
            for (const Line &l : free)
                sum = sum + l.net.value_or(Decimal(0)) + l.vat.value_or(Decimal(0));
            caption = I18n::t(QStringLiteral("עוד בלי חשבונית מס")) + QStringLiteral(" · ") + money(sum, doc.currency);
        } else {
            caption = I18n::t(QStringLiteral("על כל השורות כבר יש חשבונית מס"));
        }
        hb->addWidget(Kit::text(caption, {st.linesCaption, Type::REGULAR}, W::c().muted, {.verbatim = true, .parent = head}));
    }
    card->box()->addWidget(head);

    for (const Line &l : detail.lines) {
        auto *row = new QWidget(card);
        auto *rb = new QVBoxLayout(row);
        rb->setContentsMargins(int(st.linesPadSide), int(st.linesRowPad), int(st.linesPadSide), int(st.linesRowPad));
        rb->setSpacing(int(st.linesRowGap));
        auto *top = new QHBoxLayout;
        top->setSpacing(int(st.linesTopGap));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(int(st.linesTextLines));
        // The description is the user's own text, so it is not translated, and it may wrap over as
        // many lines as it needs.
        auto *desc = Kit::text(l.description, {st.linesDesc, Type::REGULAR}, W::c().ink, {.verbatim = true, .parent = row});
        desc->setMaxLines(0);
        texts->addWidget(desc);
        auto *details = new QHBoxLayout;
        details->setSpacing(int(st.linesDetailGap));
        // Quantity times price reads left to right in every language.
        auto *qty = agorot(plain(l.quantity) + QStringLiteral(" × ") + money(l.unitPrice, doc.currency),
                                                  st.linesDetailNominal, Type::REGULAR, W::c().muted, row);
        details->addWidget(qty);
        if (!isBlank(l.unit))
            details->addWidget(Kit::text(l.unit, {st.linesDetail, Type::REGULAR}, W::c().muted, {.verbatim = true, .parent = row}));
        // A discount of zero is not mentioned; one of 10 reads "· הנחה 10%". The word alone is
        // translated, and the whole is then passed as verbatim.
        if (!(l.discountPct == Decimal(0)))
            details->addWidget(Kit::text(QStringLiteral("· ") + I18n::t(QStringLiteral("הנחה")) + u' ' + plain(l.discountPct)
                                        + u'%', {st.linesDetail, Type::REGULAR}, W::c().muted, {.verbatim = true, .parent = row}));
        details->addStretch(1);
        texts->addLayout(details);
        top->addLayout(texts, 1);
        // The stored net is preferred. A line without one shows quantity times unit price, so 3 at
        // 50 shows 150.
        const QString amount = l.net ? money(l.net, doc.currency) : money(l.quantity * l.unitPrice, doc.currency);
        top->addWidget(agorot(amount, st.linesAmount, st.linesAmountWeight, W::c().ink, row),
                       0, Qt::AlignVCenter);
        rb->addLayout(top);
        // The chip names the first covering document only, even when the line lists several.
        if (!l.coveredBy.isEmpty()) {
            const DocRef &ref = l.coveredBy.first();
            // A reference without a type is taken for a tax invoice. The built-in name serves
            // while the catalog has not loaded or does not know the type; the page rebuilds the
            // panel when the catalog changes, and the catalog's own name then replaces it.
            const QString key = ref.type.isEmpty() ? QStringLiteral("tax_invoice") : ref.type;
            QString name = QStringLiteral("חשבונית מס");
            if (BusinessStore::of(app).catalog()) {
                if (const auto t = BusinessStore::of(app).catalog()->type(key))
                    name = t->name;
            }
            QString chip = I18n::t(QStringLiteral("יש עליה")) + u' ' + I18n::t(name);
            // With a number the chip ends in, say, " | 1042"; without one the separator is left
            // out too.
            if (!ref.number.isEmpty())
                chip += QStringLiteral(" | ") + ref.number;
            rb->addWidget(new DiChip(chip, row), 0, Qt::AlignLeading);
        }
        card->box()->addWidget(row);
    }

    // Empty while the business has not been loaded, and the rule below is asked with that. The
    // page rebuilds the panel on businessChanged, so the button's presence is then decided again.
    const std::optional<QString> entity =
        BusinessStore::of(app).business() ? std::optional<QString>(BusinessStore::of(app).business()->entityType) : std::nullopt;
    if (doc.type == u"delivery_note" && !doc.isImported()
        && DocRules::canInvoiceLines(doc, entity, page.can(QStringLiteral("documents.draft")))) {
        auto *button = new MRowButton(0, Color(), card);
        auto *label = new QWidget(button);
        auto *lb = new QHBoxLayout(label);
        lb->setContentsMargins(int(st.linesPadSide), int(st.linesButtonPad), int(st.linesPadSide), int(st.linesButtonPad));
        lb->setSpacing(int(st.linesButtonGap));
        lb->addWidget(Kit::text(QStringLiteral("חשבונית מס על כמה תעודות משלוח"), {st.linesTitle, Type::SEMIBOLD}, W::c().accent, {.parent = label}));
        lb->addStretch(1);
        auto *chevron = new QWidget(label);
        chevron->setFixedSize(st.linesChevron);
        lb->addWidget(chevron);
        button->setLabel(label);
        MDocPage *owner = &page;
        const std::optional<QString> clientId = doc.clientId;
        // The sheet opens only when the note has a client id; otherwise the press does nothing.
        button->setAction([owner, clientId] {
            if (clientId && !clientId->isEmpty())
                owner->setMonthlyOpen(true);
        });
        monthlyBtn = button;
        card->box()->addWidget(button);
    }
    return card;
}

// The delivery card: a heading with a link to the sending settings, then one row for the client
// and one for the user's own copy.
QWidget *MDocPanel::shipping()
{
    const DocPageStyle &st = docPageStyle();
    auto *card = new PanelBox(W::c().card, st.cardRadius, st.cardPad, int(st.shipGap), this);
    // Takes a label and a value already parented to the card and pushes them to opposite edges
    // with a stretch between them.
    auto addRow = [&](QWidget *label, QWidget *value) {
        auto *row = new QHBoxLayout;
        row->addWidget(label, 0, Qt::AlignVCenter);
        row->addStretch(1);
        row->addWidget(value, 0, Qt::AlignVCenter);
        card->box()->addLayout(row);
    };
    auto *settings = new MLink(QStringLiteral("הגדרות שליחה"), st.shipLink, card);
    MRouter *nav = &page.routerRef();
    settings->setAction([nav] { nav->go(MScreen::Kind::docsettings); });
    addRow(Kit::text(QStringLiteral("משלוח"), {st.shipHead, Type::HEAVY}, W::c().ink, {.parent = card}), settings);
    addRow(Kit::text(QStringLiteral("ללקוח"), {st.shipText, Type::REGULAR}, W::c().sub, {.parent = card}),
           Kit::text(DocPageRules::clientDelivery(detail), {st.shipText, Type::REGULAR}, W::c().ink, {.parent = card}));
    const std::optional<Me> &me = page.appModel().me();
    // Three states meet here: only an owner-copy setting that is present and false reads as "not
    // sent". With the setting absent, or nobody signed in, the row shows the other text.
    const bool noCopy = me && me->ownerCopy && !*me->ownerCopy;
    addRow(Kit::text(QStringLiteral("אליך"), {st.shipText, Type::REGULAR}, W::c().sub, {.parent = card}),
           Kit::text(noCopy ? QStringLiteral("לא נשלח העתק") : QStringLiteral("נשלח העתק"), {st.shipText, Type::REGULAR}, W::c().ink, {.parent = card}));
    return card;
}
