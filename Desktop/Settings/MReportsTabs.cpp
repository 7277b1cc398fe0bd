/*
 * Builds the two-segment switch of the reports area: the widget paints the track, and each
 * segment, a child in its row layout, paints its own face and title above it. A click goes
 * straight to the router; nothing here changes which segment is raised, as that is settled from
 * `at` on construction. Titles are held as given and translated whenever they are measured or
 * painted.
 */
#include "Desktop/Settings/MReportsTabs.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

struct ReportsTabsStyle
{
    int width = 480;
    int pad = 3;
    qreal radius = 10;
    // With the pad above and below, the layout asks for a height of 3 + 39 + 3 = 45.
    int segmentH = 39;
    int segmentSide = 24; // a segment's width beyond its label
    qreal segmentRadius = 8;
    Type::Face label = Type::control;
    // The pair is copied, not a resolved colour, so the track still follows a change of
    // appearance.
    Color track = W::c().tabsTrack;
};
const ReportsTabsStyle TABS;

// One segment: the translated title centred, raised on the card colour when
// chosen; a reader hears a page tab, the chosen one selected.
class TabSegment : public MHandButton
{
public:
    TabSegment(const QString &title, bool on, std::function<void()> action) : source(title), chosen(on)
    {
        setAction(std::move(action));
        Kit::speak(this, title);
        // A click runs the action only; the raised look and the spoken state both come from
        // `chosen`, so the button must not toggle by itself.
        setCheckable(false);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(TABS.segmentH);
    }
    QSize sizeHint() const override
    {
        return QSize(int(Kit::textWidth(I18n::t(source), Kit::font(TABS.label))) + TABS.segmentSide, TABS.segmentH);
    }
    Speaks speaks() const override { return Speaks::pageTab; }
    bool spokenOn() const override { return chosen; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        if (chosen)
            p.fillPath(Kit::rounded(QRectF(rect()), TABS.segmentRadius), QColor(W::c().card));
        p.setFont(Kit::font(TABS.label));
        p.setPen(chosen ? QColor(W::c().ink) : QColor(W::c().sub));
        Kit::drawLine(p, QRectF(rect()), Qt::AlignCenter, I18n::t(source));
    }

private:
    QString source;
    bool chosen;
};

} // namespace

MReportsTabs::MReportsTabs(MRouter &router, const QString &at, QWidget *parent) : QWidget(parent), where(at)
{
    setFixedWidth(TABS.width);
    KitAccess::markTabList(this, QStringLiteral("לשוניות"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(TABS.pad, TABS.pad, TABS.pad, TABS.pad);
    row->setSpacing(0);
    // The click handlers copy this pointer, so the router has to live as long as the segments can
    // be clicked.
    MRouter *r = &router;
    row->addWidget(new TabSegment(QStringLiteral("כל הדוחות"), at == u"all", [r] { r->go(MScreen::reports()); }));
    row->addWidget(new TabSegment(QStringLiteral("הגדרות הנהלת חשבונות"), at == u"settings",
                                  [r] { r->go(MScreen(MScreen::Kind::acctsettings)); }));
}

void MReportsTabs::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), TABS.radius), QColor(TABS.track));
}
