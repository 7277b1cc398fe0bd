// The documents list's side panel: a summary while nothing is picked, one
// document's card with its related documents (manual links may be undone), or
// the count, sum and bulk actions of several picks.

#include "Desktop/Docs/MDocsList.h"

#include "Core/LocalDate.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/docs/DocRules.h"
#include "Core/ui/docs/DocStatus.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Desk/MDeskList.h"
#include "Desktop/Desk/MDeskPanelHead.h"
#include "Desktop/Docs/DocRow.h"
#include "Desktop/Desk/MPaintButton.h"
#include "Desktop/Desk/MDeskChip.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Desk/MDeskPanel.h"
#include "Desktop/Desk/MDeskPanelBtn.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Docs/RowActs/RowActions.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QFontMetricsF>
#include <QtMath>
#include <QVBoxLayout>

namespace {

// The side panel's sizes and type faces, shared by the panel builders, linkRow and DeskBox through
// the one PANEL constant.
struct PanelStyle
{
    int gap = 14;         // between the panel's pieces
    int lines = 8;        // between key/value lines and between buttons
    int boxPad = 12;      // inside the details and links boxes
    qreal boxRadius = 9;
    int groupGap = 6;     // a group's head over its box
    int rowGap = 8;       // between a link row's items
    int rowPad = 8;       // above and below a link row
    int labelGap = 2;     // between a link's lines
    int viewSize = 22;    // the view button's square
    qreal viewIcon = 15;
    int amountGap = 6;
    Type::Face hint = Type::deskBody;
    Type::Face note = Type::deskSmall;
    Type::Face manyTitle = Type::deskHead;
    qreal bigAmount = 22;
    qreal bigWeight = Type::BOLD;
    Type::Face linkLabel = Type::deskControl.at(Type::SEMIBOLD);
    Type::Face linkAction = Type::deskSmall.at(Type::SEMIBOLD);
    Type::Face groupHead = Type::deskSmall.at(Type::SEMIBOLD);
    qreal linkAmount = 12;
    int unlinkRoom = 2;   // the unlink button beyond its words' advance
};
const PanelStyle PANEL;

// A box on the desk surface with rounded corners, holding a column.
class DeskBox : public QWidget
{
public:
    // Spacing starts at zero because the links box places its own hairlines between rows. The
    // details box sets its own spacing after construction.
    DeskBox(int padH, int padV)
    {
        box = new QVBoxLayout(this);
        box->setContentsMargins(padH, padV, padH, padV);
        box->setSpacing(0);
    }
    // Open to callers, who add their rows straight to it. The layout belongs to the widget and
    // goes with it.
    QVBoxLayout *box;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // The colour is looked up at each paint rather than stored, so a repaint uses the palette
        // of that moment.
        p.fillPath(Kit::rounded(QRectF(rect()), PANEL.boxRadius), QColor(W::c().deskBg));
    }
};

// The number's text wins over the plain number: with text A-12 and number 12 the result is A-12.
// With neither, the word for a draft stands in.
QString numberOrDraft(const Doc &d)
{
    if (d.numberText)
        return *d.numberText;
    if (d.number)
        return QString::number(*d.number);
    return QStringLiteral("טיוטה");
}

// Makes a parentless widget with a margin-free vertical layout. It gets its owner when the caller
// adds it to another layout, so each result must be placed somewhere.
QWidget *column(int spacing, Qt::Alignment align = {})
{
    auto *w = new QWidget;
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    box->setAlignment(align);
    return w;
}

// The cast is unchecked: pass only widgets whose layout is a QVBoxLayout, such as those column
// makes.
QVBoxLayout *boxOf(QWidget *w)
{
    return static_cast<QVBoxLayout *>(w->layout());
}

} // namespace

// Joins everything that can alter the panel into one key, and builds the content that fits the
// number of picks only if that key changed. Anything new that a panel builder reads must also
// enter the key, or the panel will keep showing the old value.
void MDocsList::refreshPanel(const QList<Doc> &chosen, const QList<DocRow> &rowsNow, const DocsListIndex::Sums &figures)
{
    const Decimal &rowsSum = figures.shekels;
    // The panel is rebuilt only when what it shows changes; a button's press that
    // changes it is still running, so the old content goes later.
    QStringList key{QString::number(rowsNow.size()), rowsSum.toString(), QString::number(savingNow),
                    QString::number(unlinkNow), QString::number(changesSeen), QString::number(bool(app.me())),
                    QString::number(bool(BusinessStore::of(app).catalog())), I18n::lang()};
    for (const Doc &d : chosen)
        key.append(d.id + u':' + d.status + u':' + QString::number(d.links.size()));
    const QString joined = key.join(u'|');
    // panelChanged is called first, whatever panelBody holds. A missing body forces a build even
    // when the key is the same.
    if (!panelChanged(joined) && panelBody)
        return;
    QVBoxLayout *box = frame()->panel()->contentLayout();
    if (panelBody) {
        box->removeWidget(panelBody);
        // deleteLater leaves the old body alive until control returns to the event loop. Hiding it
        // keeps it from showing beside the new one until then.
        panelBody->hide();
        panelBody->deleteLater();
    }
    if (chosen.isEmpty())
        panelBody = panelNone(rowsNow, figures);
    else if (chosen.size() == 1)
        panelBody = panelOne(chosen.constFirst());
    else
        panelBody = panelMany(chosen);
    // Index 0 puts the body ahead of whatever else the layout holds. fitPanel comes after, as it
    // measures the body through its place in the panel.
    box->insertWidget(0, panelBody);
    fitPanel();
}

void MDocsList::fitPanel()
{
    // The scroll view sizes its content by its plain size hint, which knows nothing
    // of wrapped lines: the content asks for the height its wrapped texts need at
    // the panel's width.
    if (!panelBody)
        return;
    const QMargins pad = frame()->panel()->contentLayout()->contentsMargins();
    // A panel 300 wide with margins of 16 on both sides leaves 268 for the texts. A result of zero
    // or less gives nothing to measure against, so no heights are set.
    const int width = frame()->panel()->width() - pad.left() - pad.right();
    if (width <= 0)
        return;
    // Wrapped texts span the panel's width.
    for (MText *t : panelBody->findChildren<MText *>())
        if (t->hasHeightForWidth())
            t->setMinimumHeight(t->heightForWidth(width));
    if (panelBody->hasHeightForWidth())
        panelBody->setMinimumHeight(panelBody->heightForWidth(width));
}

// Shown with no pick. The count is that of the rows now in the list, and the sums are in shekels
// whatever the documents' own currencies. Drafts have no line for open documents.
QWidget *MDocsList::panelNone(const QList<DocRow> &rowsNow, const DocsListIndex::Sums &figures)
{
    QWidget *out = column(PANEL.gap);
    boxOf(out)->addWidget(Kit::text(draftsOnly ? QStringLiteral("בחרו טיוטה כדי לראות את פרטיה")
                                                  : QStringLiteral("בחרו מסמך כדי לראות את פרטיו"), PANEL.hint, W::c().muted, {.lines = 0}));
    QWidget *kv = column(PANEL.lines);
    boxOf(kv)->addWidget(new MDeskKV(draftsOnly ? QStringLiteral("טיוטות מוצגות") : QStringLiteral("מסמכים מוצגים"),
                                     QString::number(rowsNow.size())));
    boxOf(kv)->addWidget(new MDeskKV(QStringLiteral("סך הכול"), money(figures.shekels, u"ILS")));
    if (!draftsOnly) {
        boxOf(kv)->addWidget(new MDeskKV(QStringLiteral("פתוחים"), QString::number(figures.open) + QStringLiteral(" · ")
                                                                      + money(figures.openShekels, u"ILS")));
    }
    boxOf(out)->addWidget(kv);
    boxOf(out)->addWidget(
        Kit::text(QStringLiteral("לחיצה כפולה פותחת, רווח מציג את המסמך, ולחיצה ימנית מראה מה אפשר לעשות."), PANEL.note, W::c().muted, {.lines = 0}));
    return out;
}

// Offers what barActs offers for several picks, through the same receiptAct and linkAct, and adds
// the CSV export and a way to clear the picks. Several drafts still get those last two.
QWidget *MDocsList::panelMany(const QList<Doc> &chosen)
{
    QWidget *out = column(PANEL.gap);
    boxOf(out)->addWidget(
        Kit::text(I18n::plural(chosen.size(), QStringLiteral("נבחר מסמך אחד"), QStringLiteral("נבחרו {0} מסמכים")), PANEL.manyTitle, W::c().ink, {.verbatim = true}));
    boxOf(out)->addWidget(new MAmount(sumText(chosen), PANEL.bigAmount, PANEL.bigWeight, W::c().ink));
    QWidget *buttons = column(PANEL.lines);
    const std::optional<RowAct> receipt = receiptAct(chosen);
    const std::optional<RowAct> link = linkAct(chosen);
    // receiptAct gives nothing when a link label exists, so at most one of these two filled
    // buttons appears.
    if (receipt)
        boxOf(buttons)->addWidget(new MDeskPanelBtn(receipt->label, true, false, Icons::Receipt(), receipt->run));
    if (link)
        boxOf(buttons)->addWidget(new MDeskPanelBtn(link->label, true, false, Icons::Link(), link->run));
    QPointer<MDocsList> self(this);
    if (!draftsOnly) {
        boxOf(buttons)->addWidget(new MDeskPanelBtn(savingNow ? QStringLiteral("שומרים…") : QStringLiteral("הורדה"),
                                                    !receipt && !link, false, Icons::Download(), [self, chosen] {
                                                        // The picks are copied into the button's press, so
                                                        // it acts on the documents this panel was built for.
                                                        // The guarded pointer covers a page that has gone by
                                                        // then.
                                                        if (self)
                                                            self->downloadPicked(chosen);
                                                    }));
    }
    boxOf(buttons)->addWidget(new MDeskPanelBtn(QStringLiteral("ייצוא ל-CSV"), false, false, std::nullopt, [self, chosen] {
        if (self)
            self->exportCsv(chosen);
    }));
    boxOf(buttons)->addWidget(new MDeskPanelBtn(QStringLiteral("ביטול הבחירה"), false, false, std::nullopt, [self] {
        if (self)
            self->setSel({});
    }));
    boxOf(out)->addWidget(buttons);
    return out;
}

// Builds the card from top to bottom: head, amount with status, details, related documents, then
// buttons. A detail without a value is left out rather than shown empty.
QWidget *MDocsList::panelOne(const Doc &doc)
{
    const LocalDate today = israelToday();
    QWidget *out = column(PANEL.gap);
    const bool draft = doc.status == u"draft";
    // A draft's title is its type alone; other documents add their number after a bar.
    const QString title = draft ? I18n::t(doc.typeName) : I18n::t(doc.typeName) + QStringLiteral(" | ") + numberOrDraft(doc);
    boxOf(out)->addWidget(new MDeskPanelHead(title, doc.clientName, Icons::Docs()));

    // Amount and status.
    auto *amountRow = new QWidget;
    auto *ar = new QHBoxLayout(amountRow);
    ar->setContentsMargins(0, 0, 0, 0);
    ar->setSpacing(PANEL.amountGap);
    ar->addWidget(new MAmount(money(shownTotal(doc), doc.currency), PANEL.bigAmount, PANEL.bigWeight, W::c().ink));
    ar->addStretch(1);
    // The status is judged against today's date in Israel, so the same document can carry a
    // different chip on another day.
    const StatusLabel label = statusOf(doc, today);
    ar->addWidget(new MDeskChip(label.text, label.tone));
    boxOf(out)->addWidget(amountRow);

    // Details.
    auto *details = new DeskBox(PANEL.boxPad, PANEL.boxPad);
    details->box->setSpacing(PANEL.lines);
    details->box->addWidget(new MDeskKV(QStringLiteral("תאריך"), heDate(doc.issueDate)));
    // The payment date appears only when it is set and the type has payment terms. Delivery notes
    // and quotes are ruled out by name, beside the types in NO_TERMS_TYPES.
    if (doc.dueDate && !doc.dueDate->isEmpty() && !NO_TERMS_TYPES().contains(doc.type)
        && doc.type != u"delivery_note" && doc.type != u"quote")
        details->box->addWidget(new MDeskKV(QStringLiteral("לתשלום עד"), heDate(doc.dueDate)));
    // Decimal() is zero, so only a positive paid sum gets a line; the VAT line follows the same
    // rule.
    if (doc.paidTotal > Decimal())
        details->box->addWidget(new MDeskKV(QStringLiteral("שולם"), money(doc.paidTotal, doc.currency)));
    if (doc.vatTotal > Decimal())
        details->box->addWidget(new MDeskKV(QStringLiteral("מע״מ"), money(doc.vatTotal, doc.currency)));
    if (doc.allocationNumber && !doc.allocationNumber->isEmpty())
        details->box->addWidget(new MDeskKV(QStringLiteral("מספר הקצאה"), *doc.allocationNumber));
    if (!doc.rare().originalAt.isEmpty())
        details->box->addWidget(new MDeskKV(QStringLiteral("נשלח ללקוח"), heDate(doc.rare().originalAt.left(10))));
    if (doc.origin == u"imported")
        details->box->addWidget(new MDeskKV(QStringLiteral("מקור"), I18n::t(QStringLiteral("יובא מתוכנה אחרת"))));
    boxOf(out)->addWidget(details);

    // Related documents, by group.
    const QList<DocRules::LinkGroup> groups = DocRules::linkGroups(doc);
    // One headed box for each group DocRules returns, in its order. A document without related
    // ones has no groups and gets no box.
    for (const DocRules::LinkGroup &g : groups) {
        QWidget *group = column(PANEL.groupGap);
        boxOf(group)->addWidget(Kit::text(g.head, PANEL.groupHead, W::c().muted));
        auto *links = new DeskBox(PANEL.boxPad, 0);
        for (qsizetype i = 0; i < g.links.size(); ++i) {
            // The line goes before each row but the first, so three links get two lines and none
            // hangs at the box's edge.
            if (i > 0) {
                auto *rule = new QWidget;
                rule->setFixedHeight(KitSizes::hairline);
                // A plain QWidget doesn't fill its background unless told to; without this the
                // line's palette colour would not be drawn.
                rule->setAutoFillBackground(true);
                QPalette pal = rule->palette();
                pal.setColor(QPalette::Window, QColor(W::c().deskLine));
                rule->setPalette(pal);
                links->box->addWidget(rule);
            }
            links->box->addWidget(linkRow(doc, g.links[i]));
        }
        boxOf(group)->addWidget(links);
        boxOf(out)->addWidget(group);
    }
    // The note speaks of the related documents, so it is left out when there is no group above it.
    if (!groups.isEmpty() && !doc.rare().linkedNote.isEmpty())
        boxOf(out)->addWidget(Kit::text(doc.rare().linkedNote, PANEL.note, W::c().muted, {.verbatim = true, .lines = 0}));

    // Actions: the plain ones first (the first filled), then the dangerous ones.
    QWidget *buttons = column(PANEL.lines);
    const RowActs acts = RowActions::doc(doc, *this, router, app);
    bool first = true;
    // Two passes over the same list put the dangerous actions last while each set keeps its own
    // order. The filled look goes to the first plain action and never to a dangerous one.
    for (const RowAct &a : acts) {
        if (a.danger)
            continue;
        boxOf(buttons)->addWidget(new MDeskPanelBtn(a.label, first, false, a.icon, a.run));
        first = false;
    }
    for (const RowAct &a : acts)
        if (a.danger)
            boxOf(buttons)->addWidget(new MDeskPanelBtn(a.label, false, true, a.icon, a.run));
    // The quick look button is left off the card of a draft.
    if (!draft) {
        QPointer<MDocsList> self(this);
        boxOf(buttons)->addWidget(new MDeskPanelBtn(QStringLiteral("תצוגה מהירה (רווח)"), false, false, Icons::Eye(),
                                                    [self, doc] {
                                                        if (self)
                                                            self->peek(doc);
                                                    }));
    }
    boxOf(out)->addWidget(buttons);
    return out;
}

// Builds one related document's row: its name and number, an optional payments line and undo
// button on one side, the amount and a view button on the other. doc is the card's document and
// link the one it points to.
QWidget *MDocsList::linkRow(const Doc &doc, const DocLink &link)
{
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, PANEL.rowPad, 0, PANEL.rowPad);
    h->setSpacing(PANEL.rowGap);

    QWidget *lines = column(PANEL.labelGap);
    QString typeName = I18n::t(link.typeName);
    // The catalog's name for the type wins. The name carried by the link serves while the catalog
    // is absent or doesn't know the type.
    if (BusinessStore::of(app).catalog())
        if (const auto t = BusinessStore::of(app).catalog()->type(link.type))
            typeName = I18n::t(t->name);
    boxOf(lines)->addWidget(Kit::text(typeName + QStringLiteral(" | ") + link.number, PANEL.linkLabel, W::c().ink, {.verbatim = true}));
    if (link.kind == u"invoicedBy" && !link.payments.isEmpty())
        boxOf(lines)->addWidget(Kit::text(link.payments, PANEL.note, W::c().muted, {.verbatim = true}));
    QPointer<MDocsList> self(this);
    // Only links made by hand can be undone, and only with the permission linkAct asks for when
    // making them.
    if (link.manual && may(QStringLiteral("payments.record"))) {
        const QString other = link.id;
        auto *undo = new MPaintButton(
            QSize(qCeil(Kit::textWidth(I18n::t(QStringLiteral("ביטול הקישור")), Kit::font(PANEL.linkAction))) + PANEL.unlinkRoom,
                  qCeil(QFontMetricsF(Kit::font(PANEL.linkAction)).height())),
            [this](QPainter &p, const QRectF &r, bool) {
                p.setFont(Kit::font(PANEL.linkAction));
                // The colour is chosen at paint time from unlinkNow, in step with the enabled
                // state set below.
                p.setPen(QColor(unlinkNow ? W::c().muted : W::c().accent));
                p.drawText(r, Qt::AlignVCenter | Qt::AlignLeading, I18n::t(QStringLiteral("ביטול הקישור")));
            },
            [self, doc, other] {
                if (self)
                    self->unlink(doc, other);
            });
        undo->setObjectName(QStringLiteral("unlink"));
        Kit::speak(undo, QStringLiteral("ביטול הקישור"));
        undo->setEnabled(!unlinkNow);
        boxOf(lines)->addWidget(undo, 0, Qt::AlignLeading);
    }
    h->addWidget(lines, 1);
    h->addWidget(new MAmount(money(link.amount, link.currency), PANEL.linkAmount, Type::REGULAR, W::c().ink));
    // A link without an id has no document to open, so its row has no view button.
    if (!link.id.isEmpty()) {
        const QString target = link.id;
        QPointer<MRouter> to(&router);
        auto *view = new MPaintButton(
            QSize(PANEL.viewSize, PANEL.viewSize),
            [](QPainter &p, const QRectF &r, bool) {
                // Centres the icon in the button: in the square of 22 the middle is 11, so an icon
                // of 15 starts at 3.5 from each edge.
                const QRectF icon(r.center().x() - PANEL.viewIcon / 2, r.center().y() - PANEL.viewIcon / 2,
                                  PANEL.viewIcon, PANEL.viewIcon);
                Kit::paintIcon(p, Icons::Eye(), icon, QColor(W::c().green), false);
            },
            [to, target] {
                // Goes through a guarded router pointer and needs nothing from the list.
                if (to)
                    to->go(MScreen::of(MScreen::Kind::doc, target));
            });
        view->setObjectName(QStringLiteral("viewLink"));
        Kit::tip(view, QStringLiteral("צפייה במסמך"));
        Kit::speak(view, QStringLiteral("צפייה במסמך"));
        // Viewing is held back too while a link is being removed; the rebuild that follows enables
        // it again.
        view->setEnabled(!unlinkNow);
        h->addWidget(view);
    }
    return row;
}
