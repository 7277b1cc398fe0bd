// The business settings page's lower part and layers: the names and
// inactive-business card, the data-migration card, the leave button, and the
// sheets and dialogs over the page.

#include "Desktop/Settings/MBusinessSettings.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/settings/BusinessSettingsLogic.h"
#include "Core/ui/settings/BusinessSettingsModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Components/MGroupRow.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Settings/BusinessKit.h"
#include "Desktop/Settings/MLicensedDialog.h"
#include "Desktop/Settings/MNewBusinessSheet.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QVBoxLayout>

namespace S = BusinessSettingsLogic;
using namespace BusinessKit;

namespace {
struct BusinessCardsStyle
{
    int leaveGap = 10;    // between the door and the leave row's text
    int offRuleLead = 68; // the rule between inactive businesses starts past their tiles
    int noteAbove = 4;    // between the migration card's title and its note
    int buttonAbove = 12; // over the migration card's button
    int sheetTop = 12;    // over a sheet's text
    QMargins offRow{0, 8, 0, 8};
    int offGap = 12;      // between an inactive business's tile, names and button
    int buttonGap = 9;
    qreal leaveIcon = 20;  // the leave row's door
};
const BusinessCardsStyle BUSINESS_CARDS;

// A pause sign cut out of a disc, made once.
const IconDef &BX_PAUSE()
{
    // The first subpath is a disc of radius 10 around (12, 12). The other two are bars 2.5 wide
    // and 8 high, at x 8.5 to 11 and 13 to 15.5, so the pair sits evenly about the centre with a
    // gap of 2. A function-local static is built on the first call and shared after that.
    static const IconDef icon(0, {}, {QStringLiteral("M12 2a10 10 0 1 0 0 20a10 10 0 1 0 0-20z M8.5 8h2.5v8h-2.5z M13 8h2.5v8h-2.5z")},
                              false, true);
    return icon;
}

// A card on the card colour with radius 14.
class PlainCard : public QWidget
{
public:
    PlainCard() = default;

protected:
    // The colour is looked up at each paint rather than stored, so a repaint picks up whatever the
    // palette holds then.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), BIZ.boxRadius), QColor(W::c().card));
    }
};

// The leave row: the door and the words in red at the leading side.
class LeaveRow : public MHandButton
{
public:
    LeaveRow()
    {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(BIZ.side, BIZ.side, BIZ.side, BIZ.side);
        row->setSpacing(BUSINESS_CARDS.leaveGap);
        row->addWidget(new MIcon(Icons::BxDoor(), BUSINESS_CARDS.leaveIcon, W::c().danger));
        row->addWidget(Kit::text(QStringLiteral("יציאה מהעסק"), BIZ.leave, W::c().danger));
        // The stretch takes the spare width, which keeps the door and the words together at the
        // leading edge while the whole row stays clickable.
        row->addStretch(1);
        Kit::speak(this, QStringLiteral("יציאה מהעסק"));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), BIZ.boxRadius), QColor(W::c().card));
    }
};

} // namespace

// Holds up to two rows, one for editing the names and one for inactive businesses, depending on
// the user's rights. content() leaves the card out when neither would show, so the two conditions
// here and the one there have to change together.
QWidget *MBusinessSettings::namesCard()
{
    auto *card = new PlainCard;
    card->setObjectName(QStringLiteral("namesCard"));
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    const bool names = m->canEdit();
    // An owner gets the row even with an empty list, because the sheet behind it is also where
    // this business is made inactive. Anyone else needs at least one inactive business to bring
    // back.
    const bool off = m->isOwner() || !app.inactiveBusinesses().isEmpty();
    if (names) {
        auto *row = new MGroupRow(I18n::t(QStringLiteral("שמות העסק")), I18n::t(S::namesSub(BusinessStore::of(app).business())), std::nullopt,
                               false, [this] { router.go(MScreen(MScreen::Kind::names)); },
                               new MGroupTile(Icons::BxStore(), MTint::blue().tint, MTint::blue().wash));
        row->setObjectName(QStringLiteral("namesRow"));
        col->addWidget(row);
    }
    // The rule separates two rows, so it is drawn when both are there.
    if (names && off) {
        auto *line = new MRowLine;
        line->setContentsMargins(BUSINESS_CARDS.offRuleLead, 0, 0, 0);
        col->addWidget(line);
    }
    if (off) {
        auto *row = new MGroupRow(I18n::t(QStringLiteral("עסק לא פעיל")), std::nullopt, std::nullopt, false,
                               [this] { openLayer(QStringLiteral("off")); },
                               new MGroupTile(BX_PAUSE(), W::c().sub, W::c().soft));
        row->setObjectName(QStringLiteral("offRow"));
        col->addWidget(row);
    }
    // The card shares a line with the activity box. When that box is the taller one, the stretch
    // takes the extra height and the rows stay at the top.
    col->addStretch(1);
    return card;
}

QWidget *MBusinessSettings::migrationCard()
{
    auto *card = new MCard(KitSizes::cardPad);
    card->setObjectName(QStringLiteral("migrationCard"));
    card->addWidget(Kit::text(QStringLiteral("מעבר מתוכנה אחרת"), BIZ.cardTitle, W::c().ink));
    card->contentLayout()->addSpacing(BUSINESS_CARDS.noteAbove);
    card->addWidget(Kit::text(QStringLiteral("לקוחות, פריטים, מסמכים, הוצאות והגדרות מהתוכנה הקודמת: מקובץ במבנה אחיד, מ-Excel, או בחיבור ישיר"),
                              BIZ.note, W::c().sub, {.lines = 0}));
    card->contentLayout()->addSpacing(BUSINESS_CARDS.buttonAbove);
    // The card's one action, drawn as a button: a ghost's grey title read as text.
    auto *go = new MBtn(QStringLiteral("העברת הנתונים"), MBtnKind::grey, [this] { router.go(MScreen(MScreen::Kind::importer)); });
    go->setObjectName(QStringLiteral("migrate"));
    card->addWidget(go);
    return card;
}

// A click here leaves nothing yet: it opens the sheet that asks, and the sheet's red button does
// the leaving.
QWidget *MBusinessSettings::leaveButton()
{
    auto *row = new LeaveRow;
    row->setObjectName(QStringLiteral("leaveButton"));
    row->setAction([this] { openLayer(QStringLiteral("leave")); });
    return row;
}

// Layers are known by name: "newBiz", "off", "leave" and "lic". The name is kept in `shown` and
// syncLayer() makes the widget for it; an unknown name closes the open layer and shows nothing.
// The licensed dialog's model is prepared first, because syncLayer() builds the dialog on that
// model.
void MBusinessSettings::openLayer(const QString &which)
{
    if (which == u"lic")
        m->openLicensed();
    shown = which;
    syncLayer();
}

// The name has to be looked at before it is cleared, since it tells whether the new business sheet
// is the one going.
void MBusinessSettings::closeLayer()
{
    if (shown == u"newBiz") {
        // The sheet's going clears what it was told, whatever closed it: opened again,
        // it starts without the last attempt's refusal.
        BusinessStore::of(app).newBusinessSheetClosed();
    }
    shown.clear();
    syncLayer();
}

// Makes the widget over the page match `shown`. It runs on opening, on closing and after every
// redraw of the page, and apart from the new business sheet it throws the old layer away and
// builds it again. That is how a sheet gets fresh lists and busy marks, and why nothing typed
// should be kept in a sheet's own widgets.
void MBusinessSettings::syncLayer()
{
    // The new business sheet keeps its typing: it follows the model by itself.
    if (shown == u"newBiz" && qobject_cast<MNewBusinessSheet *>(layer.data()))
        return;
    if (layer) {
        Kit::dispose(layer.data());
        layer = nullptr;
    }
    QWidget *next = nullptr;
    if (shown == u"newBiz")
        next = new MNewBusinessSheet(app, [this] { closeLayer(); }, this);
    else if (shown == u"off")
        next = offSheet();
    else if (shown == u"leave")
        next = leaveSheet();
    else if (shown == u"lic")
        next = new MLicensedDialog(*m, [this] { closeLayer(); }, this);
    // A child made after its parent is already on screen stays hidden until it is shown
    // explicitly, and raising it puts it above the page's content. With `shown` empty there is no
    // next widget and `layer` stays null.
    if (next) {
        next->show();
        next->raise();
        layer = next;
    }
}

QWidget *MBusinessSettings::offSheet()
{
    auto *sheet = new MSheet(QStringLiteral("עסק לא פעיל"), BIZ.sheetWidth, [this] { closeLayer(); }, this);
    sheet->setObjectName(QStringLiteral("offSheet"));
    // Making the business inactive is offered to its owner; other users get the list below without
    // this action.
    if (m->isOwner()) {
        auto *off = new MBtn(QStringLiteral("הפיכת העסק הזה ללא פעיל"), MBtnKind::ghost, [this] { deactivateAsked(); });
        off->setObjectName(QStringLiteral("deactivate"));
        off->setWide(true);
        sheet->setActions(off);
    }
    QWidget *body = vstack(0);
    vbox(body)->addSpacing(BUSINESS_CARDS.sheetTop);
    vbox(body)->addWidget(Kit::text(QStringLiteral("עסק לא פעיל יוצא מרשימת העסקים, אצלך ואצל כל מי שיש לו גישה אליו. הנתונים נשמרים, ואפשר להפעיל אותו מחדש."),
                                   BIZ.sheetText, W::c().sub, {.lines = 0}));
    bool firstRow = true;
    for (const InactiveBusiness &b : app.inactiveBusinesses()) {
        // The rule goes in before every row but the first, so three businesses get two rules and a
        // single one gets none.
        if (!firstRow)
            vbox(body)->addWidget(new MRowLine);
        firstRow = false;
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("off:") + b.id);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(BUSINESS_CARDS.offRow);
        h->setSpacing(BUSINESS_CARDS.offGap);
        // The trade name is preferred. One that is blank gives way to the legal name, so the row
        // is not left without a name.
        const QString name = isBlank(b.tradeName) ? b.legalName : b.tradeName;
        h->addWidget(Kit::text(name, BIZ.offName, W::c().ink, {.verbatim = true}));
        if (!b.taxId.isEmpty())
            h->addWidget(Kit::text(QStringLiteral("· ") + b.taxId, BIZ.offTax, W::c().muted, {.verbatim = true}));
        h->addStretch(1);
        // The button's callback runs long after this loop, so it holds its own copy of the id
        // rather than the reference to the list's element.
        const QString id = b.id;
        auto *again = new MBtn(QStringLiteral("הפעלה מחדש"), MBtnKind::ghost, [this, id] {
            // By the time the activation ends, the user may have closed this sheet and opened
            // another layer. The check keeps the late callback from closing that one.
            m->activate(id, [this] {
                if (shown == u"off")
                    closeLayer();
            });
        });
        again->setObjectName(QStringLiteral("activate"));
        again->setSmall(true);
        // The model names the business being activated, so just the matching row's button shows as
        // busy. The mark is fixed when the sheet is built and changes with the next syncLayer().
        again->setBusy(m->sheetBusy() == id);
        h->addWidget(again);
        vbox(body)->addWidget(row);
    }
    sheet->addContent(body);
    return sheet;
}

// The name is put in after the translation, because the sentence is looked up with its {0} still
// in place. A business called Dekel gives a question with ״Dekel״ in it; with no current business
// the quotes stay empty.
void MBusinessSettings::deactivateAsked()
{
    const QString name = BusinessStore::of(app).business() ? BusinessStore::displayName(*BusinessStore::of(app).business()) : QString();
    const QString text = I18n::t(QStringLiteral("להפוך את ״{0}״ ללא פעיל? הוא ייצא מרשימת העסקים, אצלך ואצל כל מי שיש לו גישה אליו. הנתונים נשמרים, ואפשר להפעיל אותו מחדש."))
                             .replace(QStringLiteral("{0}"), name);
    // Nothing changes until the question is confirmed. The sheet is closed before the business is
    // made inactive, so `shown` is already empty and a redraw brought on by the change does not
    // build the sheet again.
    MConfirm::ask(this, text, [this] {
        closeLayer();
        BusinessStore::of(app).deactivateBusiness();
    });
}

// Asks before leaving. The title carries the business's name in the current language, and
// cancelling does no more than close the layer.
QWidget *MBusinessSettings::leaveSheet()
{
    const QString name = BusinessStore::of(app).business() ? BusinessStore::displayName(*BusinessStore::of(app).business()) : QString();
    auto *sheet = new MSheet(S::leaveTitle(name, I18n::lang()), BIZ.sheetWidth, [this] { closeLayer(); }, this);
    sheet->setObjectName(QStringLiteral("leaveSheet"));
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(BUSINESS_CARDS.buttonGap);
    auto *leave = new MBtn(QStringLiteral("יציאה מהעסק"), MBtnKind::danger, [this] {
        // Closing comes first for the same reason as in deactivateAsked(): redraws that follow the
        // leaving find no layer to rebuild.
        closeLayer();
        BusinessStore::of(app).leaveBusiness();
    });
    leave->setObjectName(QStringLiteral("leave"));
    leave->setWide(true);
    row->addWidget(leave);
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::grey, [this] { closeLayer(); });
    cancel->setObjectName(QStringLiteral("leaveCancel"));
    cancel->setWide(true);
    row->addWidget(cancel);
    sheet->setActions(actions);
    QWidget *body = vstack(0);
    vbox(body)->addSpacing(BUSINESS_CARDS.sheetTop);
    vbox(body)->addWidget(Kit::text(QStringLiteral("העסק ייעלם מרשימת העסקים שלך, ולא תהיה לך יותר גישה למסמכים שלו. כדי לחזור, מישהו מהעסק יצטרך להזמין אותך שוב."),
                                   Type::callout, W::c().ink, {.lines = 0}));
    sheet->addContent(body);
    return sheet;
}
