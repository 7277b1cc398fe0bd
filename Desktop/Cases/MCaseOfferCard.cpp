/*
 * Builds the card that offers the lawyers' area: a picture of three steps in the middle, and two
 * answers wired to the add and the dismissal. The sizes and colours come from one shared style,
 * read by the marks, the bars and the base card alike. Dismissing goes straight to the cases
 * store. Adding marks the card busy and starts a task that holds copies and weak pointers instead
 * of the card, switches the area on, then fills the shared case state before moving to the form.
 */
#include "Desktop/Cases/MCaseOfferCard.h"

#include "Core/Task.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/cases/CasesStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

struct CaseOfferStyle
{
    // Starts from the base card's own defaults and changes two of them, so the other values follow
    // MOfferCard.
    MOfferCard::Style card = [] {
        MOfferCard::Style s;
        s.spacing = 22;
        s.textSize = 11.475;
        return s;
    }();
    int stepsWidth = 190;
    int stepsLines = 8;
    int marksBetween = 6;
    int dot = 30;
    qreal dotIcon = 15;
    qreal barHeight = 2;
    qreal barRadius = 2;
    int labelsMinGap = 4;
    Type::Face label{10.625, Type::REGULAR};
    Color accent = W::c().blue;
    Color barFill = W::c().soft;
};
// Built once, on the first call. It keeps Color values and the painters ask for now() at each
// paint, so the colour is resolved when drawn and not when the style is made.
const CaseOfferStyle &CASE_OFFER()
{
    static const CaseOfferStyle style;
    return style;
}

class Dot : public QWidget
{
public:
    Dot(const IconDef &icon, bool paid) : glyph(icon), paid(paid)
    {
        setFixedSize(CASE_OFFER().dot, CASE_OFFER().dot);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const CaseOfferStyle &st = CASE_OFFER();
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(paid ? st.accent.now() : st.barFill.now());
        p.drawEllipse(QRectF(rect()));
        // Centres the icon in the circle: a 30 wide dot has its centre at 15, and half of the 15
        // wide icon is 7.5, so the icon runs from 7.5 to 22.5 both ways.
        const QRectF r(QRectF(rect()).center() - QPointF(st.dotIcon / 2, st.dotIcon / 2),
                       QSizeF(st.dotIcon, st.dotIcon));
        Kit::paintIcon(p, glyph, r, paid ? W::c().white.now() : st.accent.now(), false);
    }

private:
    IconDef glyph;
    bool paid;
};

class Bar : public QWidget
{
public:
    Bar()
    {
        setFixedHeight(int(CASE_OFFER().barHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), CASE_OFFER().barRadius), CASE_OFFER().barFill.now());
    }
};

// The fixed width leaves the bars whatever the dots do not take: 190 less three dots of 30 and
// four gaps of 6 is 76, so each of the two equal stretches gets 38. The labels sit in a row of
// their own, pushed to the ends and the middle by stretches that never close below labelsMinGap.
QWidget *steps()
{
    const CaseOfferStyle &st = CASE_OFFER();
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("caseSteps"));
    box->setFixedWidth(st.stepsWidth);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(st.stepsLines);
    auto *marks = new QHBoxLayout;
    marks->setSpacing(st.marksBetween);
    marks->addWidget(MCaseOfferCard::dot(Icons::Clock(), false));
    marks->addWidget(new Bar, 1, Qt::AlignVCenter);
    marks->addWidget(MCaseOfferCard::dot(Icons::Docs(), false));
    marks->addWidget(new Bar, 1, Qt::AlignVCenter);
    marks->addWidget(MCaseOfferCard::dot(Icons::Check(), true));
    column->addLayout(marks);
    auto *labels = new QHBoxLayout;
    labels->setSpacing(0);
    const auto label = [&](const char *text) {
        auto *t = new MText(QString::fromUtf8(text));
        t->setFont(st.label);
        t->setColor(W::c().sub);
        return t;
    };
    labels->addWidget(label("שעות"));
    labels->addSpacing(st.labelsMinGap);
    labels->addStretch(1);
    labels->addWidget(label("חיוב"));
    labels->addSpacing(st.labelsMinGap);
    labels->addStretch(1);
    labels->addWidget(label("שולם"));
    column->addLayout(labels);
    return box;
}

} // namespace

// The base is built before the members, so the sentence is read from `offer` before it is moved
// into `o`.
MCaseOfferCard::MCaseOfferCard(AppModel &model, MRouter &nav, CaseOffer offer, QWidget *parent)
    : MOfferCard(CASE_OFFER().card, QStringLiteral("תיקים לעורכי דין"), offer.text(I18n::lang() == u"he"), parent),
      app(model), router(nav), o(std::move(offer))
{
    setObjectName(QStringLiteral("caseOffer"));
    setMiddle(steps());
    setOnAdd([this] { add(); });
    setOnDismiss([this] { AppStores::of(app).cases().closeCaseOffer(); });
}

QWidget *MCaseOfferCard::dot(const IconDef &icon, bool paid)
{
    return new Dot(icon, paid);
}

void MCaseOfferCard::add()
{
    // A second press while the first add is still running does nothing.
    if (busy())
        return;
    setBusy(true);
    // The task may outlive this card, so it gets its own copy of the offer and never touches
    // `this`. The card and the router are held weakly; the router is checked again before the move
    // to the form.
    const QPointer<MOfferCard> self(this);
    const QPointer<MRouter> nav(&router);
    AppModel *model = &app;
    const CaseOffer offer = o;
    // The add runs on its own: "לא עכשיו" pressed meanwhile takes the card away,
    // and the switch still ends by opening the new case.
    Async::spawn([self, model, nav, offer] {
        return accept(
            self, model, [model] { return AppStores::of(*model).cases().setLawyersOn(true); },
            [model, nav, offer] {
                model->toast(QStringLiteral("תיקים נוסף לתפריט"));
                // The edited case is cleared and the offer stored before the router moves, so both
                // are in place by the time the form is opened.
                AppStores::of(*model).cases().shared().setEdit(std::nullopt);
                AppStores::of(*model).cases().shared().setPrefill(offer);
                if (nav)
                    nav->go(MScreen::caseForm(QString()));
            });
    });
}
