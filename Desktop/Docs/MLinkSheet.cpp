/*
 * Builds a fixed frame once, in the constructor, and makes the middle part anew from a LinkPlan
 * each time one arrives. The store's answer enters through setPlan, which keeps the plan, settles
 * the title and the confirming button, and has content lay out the body. link hands the plan's
 * token back to the store, whose callbacks end the sheet through the owner's functions, bring a
 * fresh plan into setPlan, or lift the busy state. The plan shown, the remark and the busy flag
 * are the shared state; the body is only a picture of them, so they must be set before it is
 * built.
 */
#include "Desktop/Docs/MLinkSheet.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/docs/DocsStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/DocSheetKit.h"
#include "Desktop/Docs/LiftBtn.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
struct LinkStyle
{
    // The same width goes to the sheet, its body and its footer, so a change here keeps the three
    // in line.
    qreal width = 560;
    int spinnerPad = 40;
    int footGap = 9;
    int shadowRoom = 4; // under the buttons, where their raised look casts its shadow
    qreal buttonMin = 120;
    qreal client = 12.665;
    int clientTop = 8;
    qreal head = 11.73;
    int headTop = 18, headBottom = 2;
    qreal name = 13.09, date = 12.155, amount = 15.4;
    int rowGap = 18, rowPad = 10;
    int totalsTop = 16, totalsGap = 28, totalGap = 6;
    qreal totalTitle = 13.09, totalWeight = Type::HEAVY;
    int bandTop = 18, bandPad = 13, bandDarkSide = 15, bandGap = 10, iconDrop = 2;
    qreal icon = 20, bandRadius = 12;
    Color bandFill = W::c().darkCard;
    qreal sentence = 13.09;
    qreal small = 12.155;
    int smallTop = 14;
};
const LinkStyle LINK;

const QString LINK_TITLE = QStringLiteral("קישור");
// The singular says "one document" in words and has no placeholder; only the plural has {0} for
// the count.
const QString LINK_ONE_IGNORED = QStringLiteral("מסמך אחד שנבחר אינו משתתף בקישור: הוא כבר סגור, או מסוג אחר.");
const QString LINK_MANY_IGNORED = QStringLiteral("{0} מסמכים שנבחרו אינם משתתפים בקישור: הם כבר סגורים, או מסוג אחר.");

// The band under the plan: a rule along its top in the light appearance, a
// rounded fill in the dark one.
class LinkBand : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The appearance is asked at each paint, but the padding inside the band is chosen when
    // outcome builds it, so a change of appearance needs a rebuilt body as well as a repaint.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        if (Theme::shared().dark())
            p.fillPath(Kit::rounded(QRectF(rect()), LINK.bandRadius), QColor(LINK.bandFill));
        else
            p.fillRect(QRectF(0, 0, width(), 1), W::c().divider.now());
    }
};

// The outcome's mark: a warning or a check, 20 points, not filled.
class LinkMark : public QWidget
{
public:
    LinkMark(bool warn, QWidget *parent) : QWidget(parent), warn(warn)
    {
        // The widget is 20 wide and 22 high: the icon is drawn from y = 2, so that, aligned to the
        // top of the band's row, it sits a little lower beside the first line of the sentence.
        setFixedSize(qRound(LINK.icon), qRound(LINK.icon) + LINK.iconDrop);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF box(0, LINK.iconDrop, LINK.icon, LINK.icon);
        Kit::paintIcon(p, warn ? Icons::Warn() : Icons::CheckCircle(), box, warn ? W::c().warn : W::c().ok, false);
    }

private:
    bool warn;
};

// The layout installs itself on the widget, so the widget must not have one yet. Margins are set
// even when none are given, as the style's own defaults would apply otherwise.
QHBoxLayout *linkRow(QWidget *w, int gap, QMargins margins = {})
{
    auto *box = new QHBoxLayout(w);
    box->setContentsMargins(margins);
    box->setSpacing(gap);
    return box;
}

} // namespace

// The base is built before the members, so `close` still holds its function when MSheet gets it
// and is moved into onClose only afterwards.
MLinkSheet::MLinkSheet(AppModel &model, QStringList ids, std::function<void()> close, std::function<void()> done,
                       QWidget *layer)
    : MSheet(LINK_TITLE, LINK.width, close, layer), app(model), picked(std::move(ids)), onClose(std::move(close)),
      onDone(std::move(done))
{
    // body also fills `column`, the layout that the spinner and later each plan's body are added
    // to.
    QWidget *content = DocSheetKit::body(LINK.width, &column);
    waitBox = new QWidget;
    auto *waitRow = linkRow(waitBox, 0, QMargins(0, LINK.spinnerPad, 0, LINK.spinnerPad));
    wait = new MSpinner(MSpinner::Size::Small);
    waitRow->addWidget(wait, 0, Qt::AlignCenter);
    column->addWidget(waitBox);
    addContent(content);

    footer = new QWidget;
    footer->setFixedWidth(DocSheetKit::innerWidth(LINK.width));
    cancel = new LiftBtn(QStringLiteral("ביטול"), false, false, false, LINK.buttonMin, [this] {
        if (onClose)
            onClose();
    });
    auto *footRow = linkRow(footer, LINK.footGap, QMargins(0, 0, 0, LINK.shadowRoom));
    footRow->addWidget(cancel);
    // The stretch keeps the buttons together at the leading side; the confirming one later goes in
    // front of Cancel.
    footRow->addStretch(1);
    setActions(footer);

    // The band's look follows the appearance.
    connect(&Theme::shared(), &Theme::changed, this, [this] {
        // Before the first plan there is nothing to rebuild. The `this->` is needed because the
        // local widget `content` hides the method's name here.
        if (shown)
            this->content(*shown);
    });
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    // Comes last because setPlan uses the column, the spinner's box and the footer, which must
    // stand even if the plan came at once.
    load();
}

MLinkSheet::~MLinkSheet() = default;

void MLinkSheet::load()
{
    // A first load that fails leaves the spinner (the store told why); the user can
    // only close the sheet.
    AppStores::of(app).feature<DocsStore>().linkPlan(picked, this, [this](const LinkPlan &plan) { setPlan(plan); });
}

// Serves the first plan and the fresh one that may follow a confirmation. A button that is kept
// needs no rewiring: its action reads `shown` when clicked, so it carries out the newest plan.
void MLinkSheet::setPlan(const LinkPlan &plan)
{
    shown = plan;
    const QString title = plan.action.isEmpty() ? LINK_TITLE : plan.action;
    titleText()->setText(title);
    // The button's title is fixed when made: a plan with another action takes a new one.
    if (!confirm || confirm->title() != plan.action) {
        // A button swapped in while a confirmation runs starts busy too; setBusy reaches it later
        // through `confirm`, which must therefore point to the new one.
        auto *fresh = new LiftBtn(plan.action, false, isBusy, false, LINK.buttonMin, [this] {
            if (shown)
                link(*shown);
        });
        if (confirm) {
            footer->layout()->replaceWidget(confirm, fresh);
            Kit::dispose(confirm);
        } else {
            // The footer's layout is the one linkRow made, so the cast holds. Index 0 puts the
            // button before Cancel, which was added first.
            static_cast<QHBoxLayout *>(footer->layout())->insertWidget(0, fresh);
        }
        confirm = fresh;
    }
    // Hiding the box and not just the spinner also takes its padding of 40 above and below out of
    // the column.
    waitBox->hide();
    content(plan);
}

// Replaces the whole body, for a new plan, a change of appearance or a remark that is dropped. No
// pointer to a widget inside the body may be kept across a call.
void MLinkSheet::content(const LinkPlan &plan)
{
    if (body) {
        column->removeWidget(body);
        Kit::dispose(body);
    }
    body = new QWidget;
    auto *box = new QVBoxLayout(body);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    const int inner = DocSheetKit::innerWidth(LINK.width);

    DocSheetKit::addBelow(box, DocSheetKit::text(plan.clientName, LINK.client, Type::REGULAR, W::c().sub, 1, true),
                          LINK.clientTop);
    for (const LinkPlanGroup &group : plan.groups) {
        DocSheetKit::addBelow(box, DocSheetKit::text(group.title, LINK.head, Type::SEMIBOLD, W::c().muted),
                              LINK.headTop);
        box->addSpacing(LINK.headBottom);
        for (const LinkPlanDoc &d : group.docs) {
            auto *line = new QWidget;
            auto *lineRow = linkRow(line, LINK.rowGap, QMargins(0, LINK.rowPad, 0, LINK.rowPad));
            // A document numbered 1042 reads as its translated type name, then " | 1042". The
            // stretch of 1 gives this text the width that the date and the amount leave.
            lineRow->addWidget(DocSheetKit::text(I18n::t(d.typeName) + u" | " + d.number, LINK.name, Type::REGULAR,
                                                 W::c().ink, 1, true),
                               1, Qt::AlignVCenter);
            lineRow->addWidget(DocSheetKit::text(heDate(d.date), LINK.date, Type::REGULAR, W::c().muted, 1, true), 0,
                               Qt::AlignVCenter);
            // AgorotAmount
            lineRow->addWidget(new MAmount(money(d.open, plan.currency), LINK.amount, Type::REGULAR, W::c().ink), 0,
                               Qt::AlignVCenter);
            box->addWidget(line);
            // A line follows each document, the last of a group too: groups of 2 and 1 documents
            // give 3 lines, the number separatorCount returns.
            box->addWidget(new MRowLine);
        }
    }

    auto *totals = new QWidget;
    auto *totalsRow = linkRow(totals, LINK.totalsGap);
    // The totals are the plan's own figures, not sums made here, and follow the order of the
    // groups above.
    for (const LinkPlanGroup &group : plan.groups) {
        auto *item = new QWidget;
        auto *itemRow = linkRow(item, LINK.totalGap);
        itemRow->addWidget(DocSheetKit::text(group.title, LINK.totalTitle, Type::REGULAR, W::c().sub), 0, Qt::AlignVCenter);
        // AgorotAmount
        itemRow->addWidget(new MAmount(money(group.total, plan.currency), LINK.amount, LINK.totalWeight, W::c().ink), 0,
                           Qt::AlignVCenter);
        totalsRow->addWidget(item, 0, Qt::AlignVCenter);
    }
    totalsRow->addStretch(1);
    DocSheetKit::addBelow(box, totals, LINK.totalsTop);
    DocSheetKit::addBelow(box, outcome(plan), LINK.bandTop);

    // With 0 ignored no line is added; 1 takes the singular and 3 the plural.
    if (plan.ignored >= 1) {
        const QString ignored = I18n::plural(plan.ignored, LINK_ONE_IGNORED, LINK_MANY_IGNORED);
        DocSheetKit::addBelow(box, DocSheetKit::text(ignored, LINK.small, Type::REGULAR, W::c().sub, 0, true),
                              LINK.smallTop);
    }
    if (!remark.isEmpty())
        DocSheetKit::addBelow(box, DocSheetKit::text(remark, LINK.small, Type::REGULAR, W::c().sub, 0), LINK.smallTop);
    body->setFixedWidth(inner);
    column->addWidget(body);
}

QWidget *MLinkSheet::outcome(const LinkPlan &plan)
{
    auto *band = new LinkBand;
    // Only the dark look has a filled shape that the words must keep clear of; in the light one
    // they start at the edge, in line with the rest of the body.
    const int side = Theme::shared().dark() ? LINK.bandDarkSide : 0;
    auto *bandRow = linkRow(band, LINK.bandGap, QMargins(side, LINK.bandPad, side, LINK.bandPad));
    bandRow->addWidget(new LinkMark(plan.warn, band), 0, Qt::AlignTop);
    bandRow->addWidget(DocSheetKit::text(plan.outcome, LINK.sentence, Type::REGULAR, W::c().ink, 0), 1, Qt::AlignTop);
    return band;
}

// The flag is kept even while there is no confirming button, since setPlan gives it to the next
// one it makes.
void MLinkSheet::setBusy(bool busy)
{
    isBusy = busy;
    if (confirm)
        confirm->setBusy(busy);
    cancel->setDisabled(busy);
}

void MLinkSheet::keyPressEvent(QKeyEvent *event)
{
    // Return confirms the plan shown, as its button does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        // Return is used up here even when there is nothing to confirm, so it goes no further.
        // Repeats of a held key do not get here, so holding it cannot confirm a fresh plan the
        // user has not read.
        event->accept();
        if (shown && confirm && confirm->isEnabled())
            link(*shown);
        return;
    }
    MSheet::keyPressEvent(event);
}

// The button and Return both end here, and the busy flag lets one confirmation run at a time.
void MLinkSheet::link(const LinkPlan &plan)
{
    if (isBusy)
        return;
    setBusy(true);
    if (!remark.isEmpty()) {
        // The remark belongs to the attempt before this one, so the body is drawn again without
        // it.
        remark.clear();
        content(plan);
    }
    // The confirmation is the store's: it ends, tells and reports even when the
    // sheet has gone; the owner hears of it only while the layer it was shown over lives.
    QPointer<MLinkSheet> self(this);
    QPointer<QWidget> host(parentWidget());
    // Copies are held by the callback because the members die with the sheet, which may be gone
    // when the answer comes.
    std::function<void()> close = onClose;
    std::function<void()> done = onDone;
    AppStores::of(app).feature<DocsStore>().link(
        picked, plan.token,
        [host, close, done] {
            if (host && done)
                done();
            // The layer is checked again, as `done` may have ended it.
            if (host && close)
                close();
        },
        [self](LinkPlan fresh, QString remark) {
            if (!self)
                return;
            // The words are stored first because setPlan rebuilds the body, which reads them.
            self->remark = remark;
            self->setPlan(fresh);
        },
        [self] {
            if (self)
                self->setBusy(false);
        });
}

// The MText strings come first and the MAmount strings after them, so an amount does not stand
// next to its row's name in the list. The list is empty until a plan is shown.
QStringList MLinkSheet::texts() const
{
    QStringList out;
    if (!body)
        return out;
    for (const MText *t : body->findChildren<MText *>())
        out.append(t->shown());
    for (const MAmount *a : body->findChildren<MAmount *>())
        out.append(a->text());
    return out;
}

int MLinkSheet::separatorCount() const
{
    return body ? int(body->findChildren<MRowLine *>().size()) : 0;
}
