/*
 * Builds a report sheet from a card centred on a layer: a title row with a close button, a rule
 * and a scrolling body, with an optional footer. The constructor assembles the fixed parts;
 * setContent() and setActions() add the rest afterwards. These two and follow() end in fit(),
 * which gives the scroll area its height and then centres the card. fit() takes its limit from
 * bodyMaxHeight(), which depends on the layer's height and on whether a footer exists.
 */
#include "Desktop/Reports/ReportWindow.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Reports/ReportsStyle.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Fixed in height alone, so the card's layout stretches it across the full width.
class ReportRule : public QWidget
{
public:
    ReportRule() { setFixedHeight(KitSizes::hairline); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(W::c().hairline));
    }
};

// The close cross: the primary ink while hovered, the icon grey otherwise.
class ReportCloseButton : public MHandButton
{
public:
    ReportCloseButton()
    {
        const ReportsStyle &st = reportsStyle();
        setFixedSize(st.windowClose, st.windowClose);
        Kit::tip(this, QStringLiteral("סגירה"));
        Kit::speak(this, QStringLiteral("סגירה"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal s = reportsStyle().windowCloseIcon;
        QPainter p(this);
        Kit::HighQuality hq(p);
        // The icon is centred by halving the spare room: a 20-point icon in the 30-point button
        // starts at 5.
        Kit::paintIcon(p, Icons::Close(), QRectF((width() - s) / 2, (height() - s) / 2, s, s),
                       hovered() ? W::c().ink : W::c().icon, false);
    }
};

// Mouse presses end at the box, so a click on the card does not count as a click on the dimmed
// layer behind it.
class ReportBox : public QWidget
{
public:
    explicit ReportBox(bool grey) : grey(grey) { setAttribute(Qt::WA_NoMousePropagation); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), reportsStyle().windowRadius),
                   QColor(grey ? reportsStyle().grey : W::c().card));
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }

private:
    bool grey;
};

} // namespace

ReportWindow::ReportWindow(const QString &title, qreal width, bool grey, std::function<void()> close, QWidget *layerWidget)
    : MScrimLayer(std::move(close), layerWidget), boxWidth(width), card(new ReportBox(grey)),
      cardBox(new QVBoxLayout(card)), head(Kit::text(title, reportsStyle().windowTitle, W::c().ink)),
      closer(new ReportCloseButton), scroller(new QScrollArea), body(new QWidget), bodyBox(new QVBoxLayout(body))
{
    const ReportsStyle &st = reportsStyle();
    card->setParent(this);
    card->setFixedWidth(qRound(width));
    cardBox->setContentsMargins(0, 0, 0, 0);
    cardBox->setSpacing(0);
    auto *titleRow = new QWidget;
    auto *titleBox = new QHBoxLayout(titleRow);
    titleBox->setContentsMargins(st.windowTitleLead, st.windowTitleTop, st.windowTitleTrail, st.windowTitleBottom);
    titleBox->setSpacing(st.windowTitleGap);
    titleBox->addWidget(head, 1, Qt::AlignVCenter);
    titleBox->addWidget(closer, 0, Qt::AlignVCenter);
    cardBox->addWidget(titleRow);
    cardBox->addWidget(new ReportRule);
    bodyBox->setContentsMargins(st.windowBodySide, st.windowBodyTop, st.windowBodySide, st.windowBodyBottom);
    bodyBox->setSpacing(0);
    // The content keeps to the top above a stretch: a layout aligned to the top
    // would be given its size hint's height, which a wrapped text's lines at the
    // body's true width may pass.
    bodyBox->addStretch(1);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(body);
    // QScrollArea::setWidget() turns the widget's background filling on, so this has to follow it;
    // otherwise the body would cover the card's colour.
    body->setAutoFillBackground(false);
    scroller->viewport()->setAutoFillBackground(false);
    cardBox->addWidget(scroller);
    // The parameter of the same name was moved into the base class and hides the member, hence the
    // explicit this->.
    connect(closer, &QAbstractButton::clicked, this, [this] { this->close(); });
    watch(card, body);
    // Comes last because fit() needs the card, scroll area and body layout in place.
    follow();
}

void ReportWindow::setContent(QWidget *content)
{
    // The stretch stays the last item, so inserting one place before the end keeps content above
    // it, in call order.
    bodyBox->insertWidget(bodyBox->count() - 1, content);
    fit();
}

void ReportWindow::setActions(QWidget *actions)
{
    const ReportsStyle &st = reportsStyle();
    secondRule = new ReportRule;
    footer = new QWidget;
    auto *box = new QVBoxLayout(footer);
    box->setContentsMargins(st.windowActionsSide, st.windowActionsTop, st.windowActionsSide, st.windowActionsBottom);
    box->setSpacing(st.windowActionsGap);
    box->addWidget(actions);
    // The footer is already set here, so the fit() below reserves the larger room for actions.
    cardBox->addWidget(secondRule);
    cardBox->addWidget(footer);
    fit();
}

qreal ReportWindow::bodyMaxHeight() const
{
    const ReportsStyle &st = reportsStyle();
    const QWidget *layer = layerWidget();
    const qreal h = layer ? layer->height() : height();
    // With actions, a layer 700 high leaves 700 - 206 = 494; one 300 high leaves 94, raised to
    // 160, and one 1000 high leaves 794, cut to 620.
    return qBound(st.minBody, h - (footer ? st.roomWithActions : st.roomWithout), st.maxBody);
}

void ReportWindow::follow()
{
    const QWidget *layer = layerWidget();
    if (!layer)
        return;
    setGeometry(layer->rect());
    fit();
}

void ReportWindow::fit()
{
    const int inner = qRound(boxWidth);
    // The layout takes its own side margins off the width: a 520 box leaves 520 - 2 × 18 = 484 for
    // wrapped text.
    const int want = bodyBox->hasHeightForWidth() ? bodyBox->heightForWidth(inner) : bodyBox->sizeHint().height();
    scroller->setFixedHeight(qMin(want, qRound(bodyMaxHeight())));
    card->adjustSize();
    // Centring uses the card's new size, so it must come after adjustSize().
    card->move((width() - card->width()) / 2, (height() - card->height()) / 2);
}
