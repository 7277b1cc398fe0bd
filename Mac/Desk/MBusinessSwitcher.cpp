/*
 * Paints the button that names the current business and opens a menu for switching business,
 * changing screen and logging out. Changes in the app model or the admin state run follow(), which
 * sets the height again and repaints. sizeHint() and paintEvent() lay out the same block of name,
 * optional guest line and logo, so their measures have to be changed together. The menu is built
 * afresh for each popup from the state at that moment.
 */
#include "Mac/Desk/MBusinessSwitcher.h"

#include "Core/data/I18n.h"
#include "Core/data/SessionStore.h"
#include "Core/ui/AppModel.h"
#include "Mac/Components/Kit.h"
#include "Mac/MacLogo.h"
#include "Mac/Palette.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Support/MacAdmin.h"
#include "Mac/Support/SupportChat.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <cmath>

namespace {

// An unknown key gives an empty string, which guestWho() takes as the sign to fall back on the
// business's own role name.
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
    // toNextBoundary() gives -1 when it finds no boundary; one code unit is then taken, so the
    // tile still shows something.
    return text.left(end > 0 ? end : 1);
}

// Shared by sizeHint() and paintEvent(), so the height reserved for the logo is the height drawn.
constexpr qreal LOGO_H = 9;

} // namespace

MBusinessSwitcher::MBusinessSwitcher(AppModel &model, MRouter &r, QWidget *parent)
    : MHandButton(parent), app(model), router(r)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAction([this] { popup(); });
    connect(&app, &AppModel::businessChanged, this, &MBusinessSwitcher::follow);
    connect(&app, &AppModel::businessesChanged, this, &MBusinessSwitcher::follow);
    connect(&app, &AppModel::meChanged, this, &MBusinessSwitcher::follow);
    connect(&MacAdmin::shared(), &MacAdmin::adminChanged, this, &MBusinessSwitcher::follow);
    follow();
}

QString MBusinessSwitcher::displayName(const AppModel &app)
{
    return app.business() ? AppModel::displayName(*app.business()) : QString();
}

// Builds the line shown to someone who is not the owner, such as "Dana · role". It finds the
// current business in the list by id to learn the role, and gives nothing when there is no
// business, no match, a blank role key or the owner's key.
std::optional<QString> MBusinessSwitcher::guestWho(const AppModel &app)
{
    if (!app.business())
        return std::nullopt;
    const BusinessRef *mine = nullptr;
    for (const BusinessRef &ref : app.businesses()) {
        if (ref.id == app.business()->id) {
            mine = &ref;
            break;
        }
    }
    if (!mine || mine->roleKey.trimmed().isEmpty() || mine->roleKey == u"owner")
        return std::nullopt;
    QString label = roleLabel(mine->roleKey);
    // The fallback goes from the known keys to the stored role name, and from a blank role name to
    // a general word.
    if (label.isEmpty())
        label = mine->roleName.trimmed().isEmpty() ? QStringLiteral("מורשה") : mine->roleName;
    label = I18n::t(label);
    QString name;
    if (app.me()) {
        const QStringList parts = app.me()->fullName.trimmed().split(u' ', Qt::SkipEmptyParts);
        // Only the first word of the full name is used, so "Dana Levi" gives "Dana"; a blank name
        // falls back to the email.
        name = parts.isEmpty() ? app.me()->email.trimmed() : parts.first();
    }
    QString text = name.isEmpty() ? label : name + QStringLiteral(" · ") + label;
    const QString lang = I18n::lang();
    // The right-to-left mark comes first so that a name in Latin letters cannot turn the whole
    // line left to right.
    if (lang == u"he" || lang == u"ar")
        text.prepend(QChar(0x200F));
    return text;
}

void MBusinessSwitcher::follow()
{
    // The guest line can come or go with the business or user, and the vertical policy is Fixed,
    // so the height must be set again and not just repainted.
    setFixedHeight(sizeHint().height());
    update();
}

QSize MBusinessSwitcher::sizeHint() const
{
    const QFontMetricsF name(Kit::font(13, 600));
    qreal h = name.height() + 1 + LOGO_H;
    const std::optional<QString> guest = guestWho(app);
    if (guest) {
        const QFontMetricsF small(Kit::font(11.5, 400));
        // What is left for text after insets, tile, gaps and chevron, and at least 40. At a width
        // of 204 it is 204 - 94 = 110, a little under the 112 that paintEvent() has, so a line
        // that wraps there is also counted as wrapping here.
        const qreal room = std::max<qreal>(40, width() - 20 - 16 - 28 - 9 - 9 - 12);
        const QRectF two = small.boundingRect(QRectF(0, 0, room, 1000), Qt::TextWordWrap, *guest);
        // Long guest text is counted as two lines at most; paintEvent() applies the same limit.
        h += 1 + std::min(two.height(), 2 * small.lineSpacing());
    }
    // The content takes at least 44, and a guest line adds 8 of air. With the inset below, the
    // least height is 50 without a guest and 58 with one.
    h = std::max<qreal>(44, h) + (guest ? 8 : 0);
    // The block's inset: 6 at the bottom.
    return {204, int(std::ceil(h)) + 6};
}

void MBusinessSwitcher::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The row: 10 of inset at each side, 8 of inner margin, 6 below.
    const QRectF row(10 + 8, 0, width() - 36, height() - 6);
    const qreal w = width();
    // All rectangles are worked out left to right and flipped here just before drawing, so the
    // layout sums need no right-to-left case.
    auto vis = [&](QRectF r) { return Kit::mirrored(r, w, rtl); };

    const QString name = displayName(app);
    const QRectF tile(row.left(), row.center().y() - 14, 28, 28);
    p.fillPath(Kit::rounded(vis(tile), 7), W::c().avatar.now());
    p.setFont(Kit::font(14, 650));
    p.setPen(Qt::white);
    p.drawText(vis(tile), Qt::AlignCenter, firstGrapheme(name));

    const qreal textX = tile.right() + 9;
    const qreal chevronW = 10;
    // At a width of 204 the row runs from 18 to 186 and the text starts at 55, which leaves 186 -
    // 10 - 9 - 55 = 112. The floor of 0 keeps a very narrow button from giving a negative width.
    const qreal textW = std::max<qreal>(0, row.right() - chevronW - 9 - textX);
    const QFont nameFont = Kit::font(13, 600);
    const QFontMetricsF nm(nameFont);
    const std::optional<QString> guest = guestWho(app);
    const QFont small = Kit::font(11.5, 400);
    const QFontMetricsF sm(small);
    qreal guestH = 0;
    if (guest) {
        const QRectF two = sm.boundingRect(QRectF(0, 0, textW, 1000), Qt::TextWordWrap, *guest);
        guestH = std::min(two.height(), 2 * sm.lineSpacing());
    }
    // The same sum as in sizeHint(); the block is then centred in the row and y walks down through
    // it.
    const qreal blockH = nm.height() + 1 + (guest ? guestH + 1 : 0) + LOGO_H;
    qreal y = row.center().y() - blockH / 2;
    const Qt::Alignment lead = Qt::AlignLeading;
    p.setFont(nameFont);
    p.setPen(W::c().ink.now());
    p.drawText(vis(QRectF(textX, y, textW, nm.height())), lead | Qt::AlignVCenter, Kit::elide(name, nameFont, textW));
    y += nm.height() + 1;
    if (guest) {
        p.setFont(small);
        p.setPen(W::c().muted.now());
        p.drawText(vis(QRectF(textX, y, textW, guestH)), lead | Qt::TextWordWrap, *guest);
        y += guestH + 1;
    }
    const qreal logoW = LOGO_H * 332.5 / 83.2;
    // Only the top left corner is used for drawing, but the width still matters: in right-to-left
    // layout the mirrored corner depends on it.
    const QRectF logo = vis(QRectF(textX, y, logoW + (isDevServer(app.sessionStore().serverUrl()) ? 4 : 0), LOGO_H));
    p.save();
    p.translate(logo.topLeft());
    MLogo::draw(p, LOGO_H, W::c().navy.now(), isDevServer(app.sessionStore().serverUrl()));
    p.restore();

    // "chevron.up.chevron.down".
    const QRectF chev = vis(QRectF(row.right() - chevronW, row.center().y() - 8, chevronW, 16));
    // Both chevrons use one box, shifted 3 up and 3 down.
    Kit::paintSymbol(p, Kit::Symbol::ChevronUp, chev.adjusted(0, -3, 0, -3), 7, W::c().muted.now(), true, rtl);
    Kit::paintSymbol(p, Kit::Symbol::ChevronDown, chev.adjusted(0, 3, 0, 3), 7, W::c().muted.now(), true, rtl);
}

QMenu *MBusinessSwitcher::makeMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    // With fewer than two businesses there is nothing to switch to, so heading, list and separator
    // are all left out.
    if (app.businesses().size() >= 2) {
        // A heading of its own, as the kit's menus have it: a section would draw
        // its text over a separator line in plain Qt styling.
        QAction *heading = menu->addAction(I18n::t(QStringLiteral("החלפת עסק")));
        heading->setEnabled(false);
        QFont bold = menu->font();
        bold.setWeight(QFont::DemiBold);
        heading->setFont(bold);
        const QString current = app.business() ? app.business()->id : QString();
        for (const BusinessRef &ref : app.businesses()) {
            QAction *a = menu->addAction(AppModel::displayName(ref));
            a->setData(ref.id);
            if (ref.id == current) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            // The action fires long after the loop has ended, so it captures its own copy of the
            // id and not the loop's reference.
            const QString id = ref.id;
            connect(a, &QAction::triggered, this, [this, id] { app.switchBusiness(id); });
        }
        menu->addSeparator();
    }
    auto go = [this, menu](const QString &title, MScreen screen) {
        menu->addAction(I18n::t(title), this, [this, screen] { router.go(screen); });
    };
    go(QStringLiteral("הגדרות העסק"), MScreen::Kind::settings);
    go(QStringLiteral("שמות העסק"), MScreen::Kind::names);
    go(QStringLiteral("הגדרות החשבון והאפליקציה"), MScreen::Kind::appsettings);
    go(QStringLiteral("משתמשים והרשאות"), MScreen::Kind::users);
    go(QStringLiteral("מעבר מתוכנה אחרת"), MScreen::Kind::importer);
    // This and the chat entry are decided while the menu is built, which is enough because no menu
    // is reused.
    if (MacAdmin::shared().on(app))
        menu->addAction(I18n::t(QStringLiteral("ניהול המערכת")), this, [this] { MacAdmin::open(app); });
    if (app.me() && app.me()->supportWhatsApp)
        menu->addAction(I18n::t(QStringLiteral("צ׳אט אנושי ישיר")), this, [] { SupportChat::shared().setOpen(true); });
    menu->addSeparator();
    menu->addAction(I18n::t(QStringLiteral("יציאה")), this, [this] { app.logout(); });
    return menu;
}

void MBusinessSwitcher::popup()
{
    QMenu *menu = makeMenu(this);
    // Each popup makes a new menu as a child of this button; without deletion on close they would
    // pile up until the button itself went.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(QPoint(0, height())));
}
