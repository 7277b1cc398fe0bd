// The lease pane's contract block: the terms, the monthly automation switches,
// the files and the edit, end and reopen actions.

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/rentals/LeaseActions.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Core/ui/rentals/LeasePaneLogic.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MCardHead.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Desktop/Rentals/LeaseStyle.h"
#include "Desktop/Rentals/MRentalPane.h"
#include "Shared/Icons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// One line of the contract card: the label, with a smaller note under it when there is one, and
// the value at the far end. The stretch between them takes the spare width.
QWidget *kv(const LeaseRow &row)
{
    const LeaseStyle &st = leaseStyle();
    auto *w = new QWidget;
    w->setMinimumHeight(st.kvMinH);
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    auto *left = new QVBoxLayout;
    left->setSpacing(st.kvLineGap);
    left->addWidget(Kit::text(row.label, st.kvLabel, W::c().sub));
    if (!row.sub.isEmpty())
        left->addWidget(Kit::text(row.sub, st.kvSub, W::c().muted, {.verbatim = true}));
    line->addLayout(left);
    line->addStretch(1);
    line->addSpacing(st.valueGap);
    auto *value = Kit::text(row.value, st.kvValue, W::c().ink, {.verbatim = true, .lines = 0});
    value->setAlign(MText::Align::Trailing);
    line->addWidget(value);
    return w;
}

// A switch of the month automation. A row the user may not flip is drawn faint
// and its switch takes no clicks; a flip of the others is handed to `set` once,
// and the switch goes on showing the lease's value until the server's answer
// replaces the lease.
QWidget *switchRow(const LeaseSwitch &row, std::function<void(bool)> set)
{
    const LeaseStyle &st = leaseStyle();
    auto *w = new QWidget;
    w->setMinimumHeight(st.switchMinH);
    auto *line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(Kit::text(row.title, st.kvLabel, W::c().ink, {.verbatim = true}), 1);
    line->addSpacing(st.valueGap);
    auto *sw = new MSwitch(row.on);
    sw->setObjectName(QStringLiteral("switch"));
    sw->setEnabled(row.enabled);
    // The effect is set on the whole row, so the title fades along with the switch.
    if (!row.enabled) {
        auto *dim = new QGraphicsOpacityEffect(w);
        dim->setOpacity(0.5);
        w->setGraphicsEffect(dim);
    }
    // The row and the setter are kept by value, because the offers they come from are a local of
    // contract() and are gone when the user clicks.
    QObject::connect(sw, &MSwitch::onChanged, sw, [sw, row, set = std::move(set)](bool value) {
        {
            // The switch has already moved when this runs, so it is put back: with row.on false
            // and a click giving true, it shows false again. Without the blocker, setOn could
            // signal a change and enter this handler a second time. The inner braces release the
            // blocker before the setter is called.
            const QSignalBlocker quiet(sw);
            sw->setOn(row.on);
        }
        // flip decides whether the new value is to be sent and in what form; an empty result means
        // that nothing is set.
        if (const std::optional<bool> to = row.flip(value))
            set(*to);
    });
    line->addWidget(sw);
    return w;
}

// The remove button of a file: a circle with a cross.
class RemoveButton : public MHandButton
{
public:
    // The cross is a child icon laid by hand in the middle: with a button of 28 and an icon of 12
    // it would sit at (28 - 12) / 2 = 8 from the left and the top.
    RemoveButton()
    {
        const LeaseStyle &st = leaseStyle();
        setFixedSize(qCeil(st.removeSize), qCeil(st.removeSize));
        Kit::tip(this, QStringLiteral("הסרת הקובץ"));
        setAccessibleName(toolTip());
        auto *cross = new MIcon(Icons::Close(), st.removeIcon, W::c().danger, false, this);
        // Clicks on the cross fall through to the button under it; otherwise the middle of the
        // button would not react.
        cross->setAttribute(Qt::WA_TransparentForMouseEvents);
        cross->setGeometry(qRound((st.removeSize - st.removeIcon) / 2), qRound((st.removeSize - st.removeIcon) / 2),
                           qCeil(st.removeIcon), qCeil(st.removeIcon));
    }

protected:
    // Only the circle is painted here. The cross is a child widget, so it is drawn afterwards and
    // lies on top.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().soft.now());
        p.drawEllipse(QRectF(rect()));
    }
};

// A file's name as a clickable link. The text on screen is the form shownFileName gives, while the
// accessible name keeps the full name.
class FileName : public MHandButton
{
public:
    explicit FileName(const QString &name)
    {
        auto *b = new QHBoxLayout(this);
        b->setContentsMargins(0, 0, 0, 0);
        label = Kit::text(shownFileName(name), leaseStyle().fileName, W::c().ink, {.verbatim = true});
        b->addWidget(label);
        setAccessibleName(name);
    }
    // The button asks for just the label's size, so the underline, which spans the button's width,
    // fits the text.
    QSize sizeHint() const override { return label->sizeHint(); }

protected:
    // The name is underlined, as a link is.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The line is one unit high and measured from the bottom edge: at a height of 20 and a
        // lift of 3 it covers 17 to 18.
        p.fillRect(QRectF(0, height() - leaseStyle().underlineLift, width(), 1), W::c().ink.now());
    }

private:
    MText *label;
};

} // namespace

// What the user may do is worked out once, from the lease and the user's rights, and passed to
// each card, so the cards of one drawing agree with each other. A change of rights redraws the
// pane and comes through here again.
QWidget *MRentalPane::contract(const Rental &x)
{
    const LeaseStyle &st = leaseStyle();
    const LeaseOffers o = lpOffers(x, m->rights());
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("contractBlock"));
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(st.boxPad, st.sideTop, st.boxPad, st.sideBottom);
    col->setSpacing(st.cardGap);
    col->addWidget(contractCard(x, o));
    col->addWidget(everyCard(o));
    col->addWidget(filesCard(x, o));
    // The right to edit governs the whole row: without it the end and reopen buttons are left out
    // too, whatever their own offers say.
    if (o.editLease)
        col->addWidget(contractActions(x, o));
    return w;
}

QWidget *MRentalPane::contractCard(const Rental &x, const LeaseOffers &o)
{
    const LeaseStyle &st = leaseStyle();
    auto *card = new MCard(st.cardPad);
    card->setObjectName(QStringLiteral("contractCard"));
    card->addWidget(new MCardHead(QStringLiteral("החוזה")));
    // The business may not be there yet; the contract rows are then made as for any other entity
    // type.
    const bool patur = BusinessStore::of(app).business() && BusinessStore::of(app).business()->entityType == u"osek_patur";
    QList<LeaseRow> rows = leaseContractRows(x, patur);
    std::optional<LeaseRow> guarantee;
    // This relies on leaseContractRows putting the guarantee last whenever leaseHasGuarantee is
    // true. It is taken off so that the rent step button can stand before it: of five rows, four
    // are drawn, then the button, then the fifth. If the order of the rows changes, the wrong row
    // would move below the button.
    if (leaseHasGuarantee(x))
        guarantee = rows.takeLast();
    for (const LeaseRow &row : rows)
        card->addWidget(kv(row));
    if (o.rentStep) {
        // The click only sets stepping on the model; the sheet itself is opened by syncSheets.
        auto *step = new MBtn(QStringLiteral("שינוי שכר דירה"), MBtnKind::grey,
                              [this] { m->sheet([](LeasePaneModel &mm) { mm.stepping = true; }); });
        step->setSmall(true);
        step->setIcon(Icons::Plus());
        step->setObjectName(QStringLiteral("rentStep"));
        auto *wrap = new QWidget;
        auto *b = new QHBoxLayout(wrap);
        b->setContentsMargins(0, st.stepPadV, 0, st.stepPadV);
        b->addWidget(step);
        b->addStretch(1);
        card->addWidget(wrap);
    }
    if (guarantee)
        card->addWidget(kv(*guarantee));
    return card;
}

// Each switch is optional. When the lease has no draft switch, a note on when the receipt is made
// takes its place.
QWidget *MRentalPane::everyCard(const LeaseOffers &o)
{
    const LeaseStyle &st = leaseStyle();
    auto *card = new MCard(st.cardPad);
    card->setObjectName(QStringLiteral("everyCard"));
    card->addWidget(new MCardHead(QStringLiteral("כל חודש")));
    if (!o.draftSwitch)
        card->addWidget(Kit::text(QStringLiteral("הקבלה נעשית כשהכסף מגיע: מכאן, מכרטיס הלקוח או מתנועות הבנק."), st.note,
                                  W::c().sub, {.lines = 0}));
    if (o.draftSwitch) {
        // setFlag takes the draft value first and the reminder value second. Each row fills in its
        // own and passes nullopt for the other, so swapping the arguments would flip the wrong
        // setting.
        auto *row = switchRow(*o.draftSwitch, [this](bool on) { m->setFlag(on, std::nullopt); });
        row->setObjectName(QStringLiteral("autoDraft"));
        card->addWidget(row);
    }
    if (o.remindSwitch) {
        auto *row = switchRow(*o.remindSwitch, [this](bool on) { m->setFlag(std::nullopt, on); });
        row->setObjectName(QStringLiteral("remindSwitch"));
        card->addWidget(row);
    }
    return card;
}

QWidget *MRentalPane::filesCard(const Rental &x, const LeaseOffers &o)
{
    const LeaseStyle &st = leaseStyle();
    auto *card = new MCard(st.cardPad);
    card->setObjectName(QStringLiteral("filesCard"));
    card->addWidget(new MCardHead(QStringLiteral("קבצים")));
    // The empty text is for users who can't attach files. Those who can see the attach button
    // instead, even when the list is empty.
    if (x.files.isEmpty() && !o.files)
        card->addWidget(Kit::text(QStringLiteral("אין קבצים"), st.note, W::c().muted));
    for (const RentalFile &f : x.files) {
        auto *row = new QWidget;
        row->setObjectName(u"file:" + f.id);
        row->setMinimumHeight(st.fileMinH);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->addWidget(new MIcon(Icons::Docs(), st.fileIcon, W::c().navRose, false));
        auto *name = new FileName(f.name);
        name->setObjectName(QStringLiteral("fileName"));
        // The record is copied for the click handler, since the lease it belongs to may be
        // replaced while the row is on screen.
        const RentalFile file = f;
        name->setAction([this, file] { m->download(file, FilePanels::saver(this)); });
        line->addWidget(name);
        line->addStretch(1);
        line->addSpacing(st.fileRemoveGap);
        // Removing goes with the same offer as attaching; downloading by the name stays open
        // without it.
        if (o.files) {
            auto *remove = new RemoveButton;
            remove->setObjectName(QStringLiteral("fileRemove"));
            const QString id = f.id;
            remove->setAction([this, id] { m->removeFile(id); });
            line->addWidget(remove);
        }
        card->addWidget(row);
    }
    if (o.files) {
        auto *attach = new MBtn(QStringLiteral("צירוף קובץ"), MBtnKind::grey, [this] { addFile(); });
        attach->setSmall(true);
        attach->setIcon(Icons::Plus());
        attach->setObjectName(QStringLiteral("attach"));
        auto *wrap = new QWidget;
        auto *b = new QHBoxLayout(wrap);
        b->setContentsMargins(0, st.attachTop, 0, 0);
        b->addWidget(attach);
        b->addStretch(1);
        card->addWidget(wrap);
    }
    return card;
}

// Lets the user pick a PDF, JPEG or PNG and hands its path to the model.
void MRentalPane::addFile()
{
    FilePanels::pick(this, {QStringLiteral("application/pdf"), QStringLiteral("image/jpeg"), QStringLiteral("image/png")},
                   false, [this](const QList<QUrl> &picked) {
                       // A cancelled pick gives an empty list, so first() must not be reached
                       // before that check. A URL that isn't a local file has no path to pass on
                       // and is ignored. Just the first file is taken.
                       if (!picked.isEmpty() && picked.first().isLocalFile())
                           m->addFile(picked.first().toLocalFile());
                   });
}

QWidget *MRentalPane::contractActions(const Rental &x, const LeaseOffers &o)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("contractActions"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(leaseStyle().contractActGap);
    // The edit handler hands over this copy, the lease as it was drawn, because the reference
    // doesn't last until the click.
    const Rental lease = x;
    auto *edit = new MBtn(QStringLiteral("עריכת השכירות"), MBtnKind::grey, [this, lease] {
        // The lease is put into the hand-over before the router moves, so it is in place when the
        // form opens.
        AppStores::of(app).rentals().handOver().edit = lease;
        router.go(MScreen::rentalForm(lease.id));
    });
    edit->setObjectName(QStringLiteral("editLease"));
    row->addWidget(edit);
    if (o.endLease) {
        // Ending goes through a sheet, opened by setting ending on the model, whereas reopening
        // below acts on the first click.
        auto *end = new MBtn(QStringLiteral("סיום השכירות"), MBtnKind::danger,
                             [this] { m->sheet([](LeasePaneModel &mm) { mm.ending = true; }); });
        end->setObjectName(QStringLiteral("endLease"));
        row->addWidget(end);
    }
    if (o.reopen) {
        auto *reopen = new MBtn(QStringLiteral("החזרת השכירות"), MBtnKind::grey, [this] { m->end(true); });
        // The button is made anew on each redraw, so its busy state has to be read back from the
        // model; otherwise a redraw during the request would show it as ready again.
        reopen->setBusy(m->ends());
        reopen->setObjectName(QStringLiteral("reopen"));
        row->addWidget(reopen);
    }
    row->addStretch(1);
    return w;
}
