/*
 * Assembles a modal panel on the scrim layer: title row, rule, scrolling body and an optional
 * footer under a second rule. follow() covers the layer and records its height, from which
 * bodyMaxHeight() derives the body's limit; fit() then sizes the scroll area, shrinks the panel
 * around it and places it. New content, new actions and a new height all end in fit(), where a top
 * edge pinned by the first press inside takes the place of centring.
 */
#include "Desktop/Components/MSheet.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitSizes.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {
struct SheetStyle
{
    qreal radius = 16;
    Type::Face title = Type::title;
    int titleGap = 2;
    int titleTop = 16, titleBottom = 12, titleSide = 18;
    qreal closeIcon = 20;
    int bodyTop = 4, bodyBottom = 18, bodySide = KitSizes::sheetSide;
    int actionsGap = 9, actionsPad = KitSizes::sheetSide;
    qreal roomWithActions = 250, roomWithout = 150;
    qreal minBody = 120, maxBody = 640;
    qreal initialAvail = 860;
};
const SheetStyle SHEET;

class Rule : public QWidget
{
public:
    explicit Rule(QWidget *parent) : QWidget(parent) { setFixedHeight(KitSizes::hairline); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(W::c().hairline));
    }
};

class CloseButton : public MHandButton
{
public:
    explicit CloseButton(QWidget *parent) : MHandButton(parent)
    {
        setFixedSize(int(SHEET.closeIcon), int(SHEET.closeIcon));
    }

    // In the interface's language at the moment a reader asks.
    QString spokenName() const override { return I18n::t(QStringLiteral("סגירה")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        Kit::paintIcon(p, Icons::Close(), QRectF(rect()), W::c().icon, false);
    }
};

class Panel : public QWidget
{
public:
    explicit Panel(QWidget *parent) : QWidget(parent)
    {
        // Clicks inside the panel never reach the scrim.
        setAttribute(Qt::WA_NoMousePropagation);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), SHEET.radius), QColor(W::c().card));
    }
    void mousePressEvent(QMouseEvent *e) override { e->accept(); }
};
} // namespace

// Members are initialised in the order the class declares them, and several are built from earlier
// ones (the card before its layout, the title row before its text and close button), so that order
// must hold.
MSheet::MSheet(const QString &title, qreal width, std::function<void()> close, QWidget *layerWidget)
    : MScrimLayer(std::move(close), layerWidget), panelWidth(width),
      card(new Panel(this)), cardBox(new QVBoxLayout(card)), titleRow(new QWidget(card)),
      head(new MText(title, titleRow)), closer(new CloseButton(titleRow)), scroller(new QScrollArea(card)),
      bodyWidget(new QWidget), bodyBox(new QVBoxLayout(bodyWidget))
{
    // With the width fixed, adjustSize() in fit() can change only the height.
    card->setFixedWidth(qRound(width));
    cardBox->setContentsMargins(0, 0, 0, 0);
    cardBox->setSpacing(0);

    auto *titleBox = new QHBoxLayout(titleRow);
    titleBox->setContentsMargins(SHEET.titleSide, SHEET.titleTop, SHEET.titleSide, SHEET.titleBottom);
    titleBox->setSpacing(SHEET.titleGap);
    head->setFont(SHEET.title);
    head->setColor(W::c().ink);
    head->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    titleBox->addWidget(head);
    titleBox->addStretch(1);
    titleBox->addWidget(closer);
    cardBox->addWidget(titleRow);
    cardBox->addWidget(new Rule(card));

    bodyBox->setContentsMargins(SHEET.bodySide, SHEET.bodyTop, SHEET.bodySide, SHEET.bodyBottom);
    bodyBox->setSpacing(0);
    bodyBox->setAlignment(Qt::AlignTop);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroller->setWidget(bodyWidget);
    // Both fills are off so that the card colour painted by the panel shows behind the content.
    bodyWidget->setAutoFillBackground(false); // setWidget turns it on
    scroller->viewport()->setAutoFillBackground(false);
    cardBox->addWidget(scroller);

    // The constructor's parameter hides the member function close(), so this-> is needed.
    connect(closer, &QAbstractButton::clicked, this, [this] { this->close(); });
    // From here a layout request of the body leads to fit() and a resize of the layer to follow().
    // watch() has already put this object on the application's filters; installing it again moves
    // it to the front and does not make it run twice.
    watch(card, bodyWidget);
    // The first press in the panel pins its top edge (see fit()).
    qApp->installEventFilter(this);
    // Virtual calls made in a constructor stop at this class, so a subclass's own follow() or
    // fit() would not run here.
    follow();
    fit();
}

QString MSheet::spokenTitle() const
{
    return accessibleName().isEmpty() ? head->shown() : accessibleName();
}

bool MSheet::openingSkips(const QWidget *control) const
{
    return control == static_cast<const QWidget *>(closer);
}

bool MSheet::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The filter runs before the control receives the press, so the top is pinned before that
    // press can change the body's height. Being on the application, it also sees objects that are
    // not widgets, such as windows, which the cast drops. Nothing is consumed here.
    if (!pinnedTop && (type == QEvent::MouseButtonPress || type == QEvent::KeyPress) && isVisible()) {
        auto *target = qobject_cast<QWidget *>(watched);
        if (target && (target == card || card->isAncestorOf(target)))
            pinnedTop = card->y();
    }
    return MScrimLayer::eventFilter(watched, event);
}

void MSheet::setTitleExtra(QWidget *extra)
{
    auto *box = static_cast<QHBoxLayout *>(titleRow->layout());
    if (extraSlot) {
        box->removeWidget(extraSlot);
        extraSlot->deleteLater();
    }
    extraSlot = extra;
    // Index 1 lies between the title and the stretch, so the extra sits beside the title and the
    // close button stays at the far end.
    if (extra)
        box->insertWidget(1, extra);
}

void MSheet::setActions(QWidget *actions, MHandButton *primary)
{
    setPrimary(primary);
    // The footer and its rule come and go together, so testing one covers both. Deleting the
    // footer deletes the previous actions, which its layout made its children. The pointers are
    // cleared at once because deletion is deferred and bodyMaxHeight() and ruleCount() read
    // footer.
    if (footer) {
        cardBox->removeWidget(footer);
        footer->deleteLater();
        cardBox->removeWidget(secondRule);
        secondRule->deleteLater();
        footer = nullptr;
        secondRule = nullptr;
    }
    if (actions) {
        secondRule = new Rule(card);
        footer = new QWidget(card);
        auto *box = new QVBoxLayout(footer);
        box->setContentsMargins(SHEET.actionsPad, SHEET.actionsPad, SHEET.actionsPad, SHEET.actionsPad);
        box->setSpacing(SHEET.actionsGap);
        box->addWidget(actions, 0, Qt::AlignHCenter);
        cardBox->addWidget(secondRule);
        cardBox->addWidget(footer);
    }
    fit();
}

void MSheet::addContent(QWidget *content)
{
    // An alignment would hold a widget to its size hint, so only content that cannot grow gets
    // one.
    const bool grows = content->sizePolicy().horizontalPolicy() & QSizePolicy::GrowFlag;
    if (grows)
        bodyBox->addWidget(content);
    else
        bodyBox->addWidget(content, 0, Qt::AlignLeading);
    fit();
}

qreal MSheet::bodyMaxHeight() const
{
    // At a height of 860 the limit is 610 with actions; without them 710 is cut to 640. At 300
    // with actions, 50 is raised to 120.
    const qreal room = layerHeight - (footer ? SHEET.roomWithActions : SHEET.roomWithout);
    return qBound(SHEET.minBody, room, SHEET.maxBody);
}

int MSheet::ruleCount() const
{
    return footer ? 2 : 1;
}

void MSheet::follow()
{
    QWidget *layer = layerWidget();
    if (!layer)
        return;
    setGeometry(layer->rect());
    // A layer never shown nor sized still has Qt's default size, which says
    // nothing of the room it will have: the limit keeps its start value till then.
    const bool laidOut = layer->isVisible() || layer->testAttribute(Qt::WA_Resized);
    // The height is stored before fit() runs, because the body's limit is computed from it.
    if (laidOut && layer->height() > 0 && layer->height() != layerHeight) {
        layerHeight = layer->height();
        pinnedTop.reset(); // another room: centred again
        fit();
    }
}

void MSheet::fit()
{
    // The body takes what its content needs, up to the limit; the panel shrinks
    // around a short body.
    const int inner = qRound(panelWidth);
    // Wrapped text needs its height worked out for the real width; the body's side margins are
    // part of the width passed in.
    const int want = bodyBox->hasHeightForWidth() ? bodyBox->heightForWidth(inner)
                                                   : bodyBox->sizeHint().height();
    scroller->setFixedHeight(qMin(want, qRound(bodyMaxHeight())));
    // Must come after the scroll area's new height and before the placing below, which reads the
    // card's height.
    card->adjustSize();
    // In a layer 860 high a card of 400 stands at 230. Pinned there, it stays at 230 when it grows
    // to 500, but at 700 it rises to 160 to keep its bottom inside. A card taller than the layer
    // starts at 0 once pinned, keeping the title in view.
    int top = (height() - card->height()) / 2;
    if (pinnedTop)
        top = std::max(0, std::min(*pinnedTop, height() - card->height()));
    card->move((width() - card->width()) / 2, top);
}
