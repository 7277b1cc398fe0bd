/*
 * Draws the current business as a clickable block and builds the menu that opens from it. The name
 * and the guest line are read from the model and BusinessStore at each use, not stored here.
 * sizeHint() and paintEvent() each stack the same lines (name, optional guest line, logo), so a
 * change to one has to be matched in the other. Four change signals lead to follow(), which renews
 * the height and repaints; a click leads to popup(), which shows what makeMenu() returns.
 */
#include "Desktop/Window/MBusinessSwitcher.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/support/StaffAdmin.h"
#include "Core/ui/support/SupportChat.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Icons/MLogo.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Components/WebOpen.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>

namespace {

// Gives the untranslated label for three known role keys; guestWho() translates it. An empty
// result means the key is unknown and the caller has to pick another label.
QString roleLabel(const QString &key)
{
    if (key == u"accountant")
        return QStringLiteral("הרשאת מייצג");
    if (key == u"bookkeeper")
        return QStringLiteral("הרשאת תפעול שוטף");
    if (key == u"partner")
        return QStringLiteral("הרשאת שותפים");
    return QString();
}

// The first user-perceived character.
QString firstGrapheme(const QString &text)
{
    if (text.isEmpty())
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    // Cutting at the boundary keeps a letter together with its combining marks, and a surrogate
    // pair whole. If the finder reports no boundary (-1), one code unit is taken.
    return text.left(end > 0 ? end : 1);
}

struct SwitcherStyle
{
    int width = 204;
    qreal inset = 10; // of the block, at each side
    qreal margin = 8; // inside the block, at each side
    qreal bottom = 6; // of the block
    qreal minHeight = 44;
    qreal guestPad = 8; // added below when a guest line shows
    qreal tile = 28;
    qreal tileRadius = 7;
    qreal gap = 9; // after the tile, before the chevrons
    qreal lineGap = 1;
    qreal logo = 9; // the brand mark's height
    qreal logoBoxWidth = 332.5, logoBoxHeight = 83.2; // the mark's design box
    qreal devLogoExtra = 4;
    qreal chevronWidth = 10, chevronHeight = 16;
    qreal chevronShift = 3; // of each chevron from the middle
    qreal chevronSize = 7;
    qreal chevronRoom = 12; // kept for the chevrons when the guest line is measured
    qreal minGuestRoom = 40;
    qreal measureHeight = 1000; // an unbounded height to measure wrapped text in
    Type::Face letter = Type::deskTitle;
    Type::Face name = Type::deskBody.at(Type::SEMIBOLD);
    Type::Face guest{11.5, Type::REGULAR};
    Color tileFill = W::c().avatar;
    Color letterInk = W::c().white;
    Color nameInk = W::c().ink;
    Color guestInk = W::c().muted;
    Color logoInk = W::c().navy;
    Color chevronInk = W::c().muted;
};
const SwitcherStyle SWITCHER;

} // namespace

MBusinessSwitcher::MBusinessSwitcher(AppModel &model, MRouter &r, QWidget *parent)
    : MHandButton(parent), app(model), router(r)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAction([this] { popup(); });
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, &MBusinessSwitcher::follow);
    connect(&app, &AppModel::businessesChanged, this, &MBusinessSwitcher::follow);
    connect(&app, &AppModel::meChanged, this, &MBusinessSwitcher::follow);
    connect(&StaffAdmin::shared(), &StaffAdmin::adminChanged, this, &MBusinessSwitcher::follow);
    // Sets the first height; the signals above only cover later changes.
    follow();
}

QString MBusinessSwitcher::displayName(const AppModel &app)
{
    return BusinessStore::of(app).business() ? BusinessStore::displayName(*BusinessStore::of(app).business()) : QString();
}

std::optional<QString> MBusinessSwitcher::guestWho(const AppModel &app)
{
    if (!BusinessStore::of(app).business())
        return std::nullopt;
    const BusinessRef *mine = nullptr;
    for (const BusinessRef &ref : app.businesses()) {
        if (ref.id == BusinessStore::of(app).business()->id) {
            mine = &ref;
            break;
        }
    }
    // A business missing from the list, a blank role and the owner's role all mean that no guest
    // line is shown.
    if (!mine || mine->roleKey.trimmed().isEmpty() || mine->roleKey == u"owner")
        return std::nullopt;
    QString label = roleLabel(mine->roleKey);
    // An unknown role key falls back to the role's own name, and a blank name to a general word,
    // so the label is not left empty before translation.
    if (label.isEmpty())
        label = mine->roleName.trimmed().isEmpty() ? QStringLiteral("מורשה") : mine->roleName;
    label = I18n::t(label);
    QString name;
    if (app.me()) {
        // Skipping empty parts makes doubled spaces harmless: "A  B" gives "A". A blank full name
        // is replaced by the email, and if that is blank too the line is the label alone.
        const QStringList parts = app.me()->fullName.trimmed().split(u' ', Qt::SkipEmptyParts);
        name = parts.isEmpty() ? app.me()->email.trimmed() : parts.first();
    }
    QString text = name.isEmpty() ? label : name + QStringLiteral(" · ") + label;
    const QString lang = I18n::lang();
    // The mark becomes the first strongly directional character, so a name in Latin letters does
    // not make the whole line run left to right.
    if (lang == u"he" || lang == u"ar")
        text.prepend(QChar(0x200F));
    return text;
}

QString MBusinessSwitcher::spokenName() const
{
    const std::optional<QString> guest = guestWho(app);
    return guest ? displayName(app) + QStringLiteral(", ") + *guest : displayName(app);
}

// The height has to be set again because the guest line can come or go with the business, the role
// or the user. The explicit update() covers changes that leave the height as it was, such as a new
// name of the same size.
void MBusinessSwitcher::follow()
{
    setFixedHeight(sizeHint().height());
    update();
}

QSize MBusinessSwitcher::sizeHint() const
{
    const SwitcherStyle &st = SWITCHER;
    const QFontMetricsF name(Kit::font(st.name));
    qreal h = name.height() + st.lineGap + st.logo;
    const std::optional<QString> guest = guestWho(app);
    if (guest) {
        const QFontMetricsF small(Kit::font(st.guest));
        // At a width of 204 this is 204 - 20 - 16 - 28 - 18 - 12 = 110, just under the 112 that
        // paintEvent() wraps at, so the measured text does not come out with fewer lines than the
        // painted one. The floor of 40 applies while the widget is very narrow.
        const qreal room = std::max<qreal>(
            st.minGuestRoom, width() - 2 * st.inset - 2 * st.margin - st.tile - 2 * st.gap - st.chevronRoom);
        const QRectF two = small.boundingRect(QRectF(0, 0, room, st.measureHeight), Qt::TextWordWrap, *guest);
        // At most two lines count; paintEvent() applies the same cap to the rectangle it draws in.
        h += st.lineGap + std::min(two.height(), 2 * small.lineSpacing());
    }
    // The guest padding is added after the minimum is applied. Short content gives 44 + 6 = 50
    // without a guest, and at least 44 + 8 + 6 = 58 with one.
    h = std::max<qreal>(st.minHeight, h) + (guest ? st.guestPad : 0);
    return {st.width, int(std::ceil(h)) + int(st.bottom)};
}

void MBusinessSwitcher::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const SwitcherStyle &st = SWITCHER;
    // The row: the block's inset and inner margin at each side, its bottom below.
    const qreal side = st.inset + st.margin;
    const QRectF row(side, 0, width() - 2 * side, height() - st.bottom);
    const qreal w = width();
    // All geometry below is worked out for left to right and passed through this just before
    // drawing. The tile rectangle itself stays unmirrored, because the text position is derived
    // from it.
    auto vis = [&](QRectF r) { return Kit::mirrored(r, w, rtl); };

    const QString name = displayName(app);
    const QRectF tile(row.left(), row.center().y() - st.tile / 2, st.tile, st.tile);
    p.fillPath(Kit::rounded(vis(tile), st.tileRadius), st.tileFill.now());
    p.setFont(Kit::font(st.letter));
    p.setPen(st.letterInk.now());
    p.drawText(vis(tile), Qt::AlignCenter, firstGrapheme(name));

    const qreal textX = tile.right() + st.gap;
    const qreal chevronW = st.chevronWidth;
    // At a width of 204 the row runs from 18 to 186, the tile ends at 46 and the text starts at
    // 55, which leaves 186 - 10 - 9 - 55 = 112. The floor of 0 avoids a negative width in a narrow
    // widget.
    const qreal textW = std::max<qreal>(0, row.right() - chevronW - st.gap - textX);
    const QFont nameFont = Kit::font(st.name);
    const QFontMetricsF nm(nameFont);
    const std::optional<QString> guest = guestWho(app);
    const QFont small = Kit::font(st.guest);
    const QFontMetricsF sm(small);
    qreal guestH = 0;
    if (guest) {
        const QRectF two = sm.boundingRect(QRectF(0, 0, textW, st.measureHeight), Qt::TextWordWrap, *guest);
        guestH = std::min(two.height(), 2 * sm.lineSpacing());
    }
    // Same stack as in sizeHint(), without the padding; the block is then centred on the row,
    // level with the tile and the chevrons.
    const qreal blockH = nm.height() + st.lineGap + (guest ? guestH + st.lineGap : 0) + st.logo;
    qreal y = row.center().y() - blockH / 2;
    const Qt::Alignment lead = Qt::AlignLeading;
    p.setFont(nameFont);
    p.setPen(st.nameInk.now());
    p.drawText(vis(QRectF(textX, y, textW, nm.height())), lead | Qt::AlignVCenter, Kit::elide(name, nameFont, textW));
    y += nm.height() + st.lineGap;
    if (guest) {
        p.setFont(small);
        p.setPen(st.guestInk.now());
        p.drawText(vis(QRectF(textX, y, textW, guestH)), lead | Qt::TextWordWrap, *guest);
        y += guestH + st.lineGap;
    }
    const bool dev = isDevServer(app.serverUrl());
    // Scales the design box to the mark's height: 9 * 332.5 / 83.2 is about 36 wide.
    const qreal logoW = st.logo * st.logoBoxWidth / st.logoBoxHeight;
    const QRectF logo = vis(QRectF(textX, y, logoW + (dev ? st.devLogoExtra : 0), st.logo));
    p.save();
    // MLogo::draw takes no position, so the origin is moved to the logo's corner; the restore puts
    // it back for the chevrons.
    p.translate(logo.topLeft());
    MLogo::draw(p, st.logo, st.logoInk.now(), dev);
    p.restore();

    // "chevron.up.chevron.down".
    const QRectF chev = vis(QRectF(row.right() - chevronW, row.center().y() - st.chevronHeight / 2, chevronW,
                                   st.chevronHeight));
    const qreal shift = st.chevronShift;
    Kit::paintSymbol(p, Kit::Symbol::ChevronUp, chev.adjusted(0, -shift, 0, -shift), st.chevronSize,
                     st.chevronInk.now(), true, rtl);
    Kit::paintSymbol(p, Kit::Symbol::ChevronDown, chev.adjusted(0, shift, 0, shift), st.chevronSize,
                     st.chevronInk.now(), true, rtl);
}

// Conditional entries are decided while the menu is built, and popup() builds a new one each time,
// so they match the state at that click. The caller decides when the menu is deleted.
QMenu *MBusinessSwitcher::makeMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // With fewer than two businesses there is nothing to switch to, so the heading, the list and
    // the separator are left out.
    if (app.businesses().size() >= 2) {
        // A heading of its own, as the kit's menus have it: a section would draw
        // its text over a separator line in plain Qt styling.
        QAction *heading = menu->addAction(I18n::t(QStringLiteral("החלפת עסק")));
        heading->setEnabled(false);
        QFont bold = menu->font();
        bold.setWeight(QFont::DemiBold);
        heading->setFont(bold);
        const QString current = BusinessStore::of(app).business() ? BusinessStore::of(app).business()->id : QString();
        for (const BusinessRef &ref : app.businesses()) {
            QAction *a = menu->addAction(BusinessStore::displayName(ref));
            a->setData(ref.id);
            if (ref.id == current) {
                // Only the current business is made checkable, so the others carry no check state.
                a->setCheckable(true);
                a->setChecked(true);
            }
            // Copied because the action fires after the loop is over, when the list may have
            // changed.
            const QString id = ref.id;
            connect(a, &QAction::triggered, this, [this, id] { BusinessStore::of(app).switchBusiness(id); });
        }
        menu->addSeparator();
    }
    // Each screen under its own title.
    for (const MScreen::Kind kind : {MScreen::Kind::settings, MScreen::Kind::names, MScreen::Kind::appsettings,
                                     MScreen::Kind::users, MScreen::Kind::importer}) {
        const MScreen screen(kind);
        menu->addAction(I18n::t(screen.title()), this, [this, screen] { router.go(screen); });
    }
    if (StaffAdmin::shared().on(app))
        menu->addAction(I18n::t(QStringLiteral("ניהול המערכת")), this, [this] { WebOpen::https(StaffAdmin::adminUrl(app)); });
    if (app.me() && app.me()->supportWhatsApp)
        menu->addAction(I18n::t(QStringLiteral("צ׳אט אנושי ישיר")), this, [] { SupportChat::shared().setOpen(true); });
    menu->addSeparator();
    menu->addAction(I18n::t(QStringLiteral("יציאה")), this, [this] { app.logout(); });
    return menu;
}

void MBusinessSwitcher::popup()
{
    QMenu *menu = makeMenu(this);
    // popup() returns at once while the menu is still open, so the menu lives on the heap and Qt
    // deletes it on closing; otherwise each click would leave one more child behind.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(QPoint(0, height())));
}
