/*
 * Paints two store badges side by side in the middle of a row. The constructor builds both from
 * the same Badge class, which draws its own mark, name and edge from the sizes in STORES and
 * STORE_TYPE. Only the Google Play badge is given an action, which opens the address from
 * playStoreUrl(); the App Store one has a Soon tag beside it instead.
 */
#include "Desktop/Home/Guide/GuideStores.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Components/WebOpen.h"
#include "Desktop/Icons/StoreMarks.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSizeF>

namespace {

// The badges' own text sizes.
struct StoreType
{
    Type::Face title{15.3, Type::SEMIBOLD}; // a badge's store name
    Type::Face soon{10.625, Type::MEDIUM};  // the tag of a store still to come
};
constexpr StoreType STORE_TYPE{};

// The copy is made at the first call, not during start-up, so W::c() is first asked for this
// colour when a badge is painted. Later calls return the same object.
const Color &badgeEdge()
{
    static const Color c = W::c().storeBadgeEdge;
    return c;
}

struct StoresStyle
{
    int storesGap = 24; // between the two stores
    int appleGap = 10;  // between the App Store badge and its "soon" mark
    QSize badge{170, 44};
    int soonSide = 20;  // the "soon" mark's width beyond its word
    int soonHeight = 22;
    qreal badgeRadius = 9;
    qreal markLead = 14;      // the store's mark in from the badge's left side
    QSizeF appleMark{20, 24};
    QSizeF playMark{22, 24};
    qreal markGap = 10;       // between the mark and the store's name
};
const StoresStyle STORES;

// One black badge: the mark, then the title, left to right in every language.
class Badge : public MHandButton
{
public:
    enum class Mark { apple, play };
    Badge(Mark mark, QString title) : mark(mark), title(std::move(title))
    {
        setFixedSize(STORES.badge);
        // The name is painted by hand, so assistive tools learn it only from here. The parameter
        // was moved from, hence this->title.
        setAccessibleName(this->title);
        setLayoutDirection(Qt::LeftToRight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF box = QRectF(rect());
        p.fillPath(Kit::rounded(box, STORES.badgeRadius), W::c().storeBadge.now());
        // The half-pixel inset puts the line on pixel centres: on a badge 170 wide the box runs
        // from 0.5 to 169.5, so a line of width 1 centred on it stays inside the widget.
        Kit::strokeRounded(p, box.adjusted(0.5, 0.5, -0.5, -0.5), STORES.badgeRadius, 1, badgeEdge().now(), true);
        qreal x = STORES.markLead;
        const QSizeF markSize = mark == Mark::apple ? STORES.appleMark : STORES.playMark;
        // Centres the mark vertically: with a height of 44 and a mark of 24 it starts at 10.
        const QRectF markBox(QPointF(x, (height() - markSize.height()) / 2.0), markSize);
        if (mark == Mark::apple)
            p.fillPath(AppleLogo::path(markBox), W::c().white.now());
        else
            PlayMark::paint(p, markBox);
        // The name starts behind the mark and its gap: 14 + 20 + 10 = 44 for the App Store, 14 +
        // 22 + 10 = 46 for Google Play. The text gets the rest of the width.
        x += markSize.width() + STORES.markGap;
        QFont f = Kit::font(STORE_TYPE.title);
        f.setLetterSpacing(QFont::AbsoluteSpacing, -0.15);
        p.setFont(f);
        p.setPen(W::c().white);
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, title);
    }

private:
    Mark mark;
    QString title;
};

class Soon : public QWidget
{
public:
    Soon()
    {
        const QFont f = Kit::font(STORE_TYPE.soon);
        // The tag is as wide as its translated word plus soonSide, rounded up: a word of 27.3
        // gives 48. paintEvent() must keep to the same word and font, or the text no longer fits.
        // The size is worked out once, at construction.
        setFixedSize(qCeil(Kit::textWidth(I18n::t(QStringLiteral("בקרוב")), f) + STORES.soonSide),
                     STORES.soonHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), W::c().soft.now());
        p.setFont(Kit::font(STORE_TYPE.soon));
        p.setPen(W::c().sub.now());
        p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(QStringLiteral("בקרוב")));
    }
};

} // namespace

GuideStores::GuideStores(QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(STORES.storesGap);
    // This stretch and the one at the end share the spare width, which keeps the pair centred.
    row->addStretch(1);
    auto *appleSide = new QHBoxLayout;
    appleSide->setSpacing(STORES.appleGap);
    auto *appleBadge = new Badge(Badge::Mark::apple, QStringLiteral("App Store"));
    appleBadge->setCursor(Qt::ArrowCursor); // no action, no hand
    apple = appleBadge;
    appleSide->addWidget(appleBadge);
    appleSide->addWidget(new Soon);
    row->addLayout(appleSide);
    auto *playBadgeButton = new Badge(Badge::Mark::play, QStringLiteral("Google Play"));
    playBadgeButton->setAction([] { WebOpen::https(playStoreUrl()); });
    play = playBadgeButton;
    row->addWidget(playBadgeButton);
    row->addStretch(1);
}

// Called from a lambda that captures nothing, so it has to stay usable without an object.
QString GuideStores::playStoreUrl()
{
    return QStringLiteral("https://play.google.com/store/apps/details?id=il.co.pelvo.app");
}
