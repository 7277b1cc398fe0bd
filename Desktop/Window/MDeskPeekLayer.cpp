/*
 * Covers its parent with a dimming layer and shows a PDF in a centred panel, driven by the shared
 * DeskPeek feature. Data present there means open, and no data means closed: follow() turns that
 * state into visibility, caption and PDF content. The close mark, a press on the dimming, Escape
 * and Space all go through closePeek(), which clears the shared data and leaves the hiding to
 * follow().
 */
#include "Desktop/Window/MDeskPeekLayer.h"

#include "Core/ui/AppStores.h"
#include "Core/ui/docs/DeskPeek.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Window/PdfKitView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct PeekStyle
{
    int panelWidth = 720;
    int panelHeight = 820;
    qreal cardRadius = 12;
    Kit::Shadow shadow{W::c().shadowPeek, 24, QPointF(0, 10)};
    int close = 24;
    qreal closeLine = 1.8;
    qreal closeArm = 3.6; // half the cross's side
    int headerPadX = 14; // the header's room at each side
    int headerHeight = 40;
};
const PeekStyle PEEK;

// The panel: the desk background, radius 12, its content clipped to the corners,
// a shadow of black at 0.3 under it.
class Panel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), PEEK.cardRadius), W::c().deskBg.now());
    }
    // A press inside the panel stays in it: only the dimming closes the peek.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void resizeEvent(QResizeEvent *) override
    {
        // The fill in paintEvent() rounds only the panel's own background; the mask also cuts the
        // header and the PDF view at the corners. It depends on the size, so it is rebuilt on each
        // resize.
        setMask(QRegion(Kit::rounded(QRectF(rect()), PEEK.cardRadius).toFillPolygon().toPolygon()));
    }
};

class Header : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), W::c().deskBar.now());
    }
};

// "xmark" on a 24-point circle of the desk fill.
class CloseMark : public MHandButton
{
public:
    explicit CloseMark(QWidget *parent) : MHandButton(parent) { setFixedSize(PEEK.close, PEEK.close); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().deskFill.now());
        p.drawEllipse(QRectF(rect()));
        p.setPen(QPen(W::c().sub.now(), PEEK.closeLine, Qt::SolidLine, Qt::RoundCap));
        // The circle is 24 wide, so its centre is (12, 12) and the strokes run between 8.4 and
        // 15.6 on both axes.
        const QPointF c = QRectF(rect()).center();
        const qreal r = PEEK.closeArm;
        p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        p.drawLine(c + QPointF(r, -r), c + QPointF(-r, r));
    }
};

} // namespace

MDeskPeekLayer::MDeskPeekLayer(AppModel &model, QWidget *parent) : QWidget(parent), app(model)
{
    setFocusPolicy(Qt::StrongFocus);
    Kit::coverParent(this);
    card = new Panel(this);
    card->setFixedSize(PEEK.panelWidth, PEEK.panelHeight);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header = new Header(card);
    header->setFixedHeight(PEEK.headerHeight);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(PEEK.headerPadX, 0, PEEK.headerPadX, 0);
    caption = new MText(QString(), header);
    caption->setVerbatim(true);
    caption->setFont(Type::deskBody.at(Type::SEMIBOLD));
    caption->setColor(W::c().rootInk);
    caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(caption, 1);
    closer = new CloseMark(header);
    closer->setAction([this] { closePeek(); });
    row->addWidget(closer);
    column->addWidget(header);
    connect(&AppStores::of(app).feature<DeskPeek>(), &DeskPeek::dataChanged, this, &MDeskPeekLayer::follow);
    connect(&AppStores::of(app).feature<DeskPeek>(), &DeskPeek::titleChanged, this, &MDeskPeekLayer::follow);
    // Picks up a peek that was set before this layer existed. It needs the card and the caption,
    // so it comes after them.
    follow();
}

QString MDeskPeekLayer::shownTitle() const
{
    return caption->text();
}

// Does not hide the layer directly, so the shared state and the screen cannot disagree; follow()
// hides it on dataChanged.
void MDeskPeekLayer::closePeek()
{
    AppStores::of(app).feature<DeskPeek>().setData(std::nullopt);
}

// Runs for a data change and a title change alike, so it must be harmless to repeat while the peek
// is open.
void MDeskPeekLayer::follow()
{
    const std::optional<QByteArray> data = AppStores::of(app).feature<DeskPeek>().data();
    caption->setText(AppStores::of(app).feature<DeskPeek>().title());
    if (data) {
        // Made with the first peek: the PDF module loads only when a PDF shows.
        if (!pdf) {
            // Created empty and added under the header with all the remaining height: 820 - 40 =
            // 780. Later peeks reuse this view and only replace its data.
            pdf = new PdfKitView(QByteArray(), card);
            static_cast<QVBoxLayout *>(card->layout())->addWidget(pdf, 1);
        }
        pdf->setData(*data);
    }
    // Read before setVisible(), which would hide the difference between opening and already open.
    // Only an opening raises the layer and takes the keyboard focus, so a title change does not
    // pull focus away from the PDF.
    const bool wasOpen = isVisible();
    setVisible(data.has_value());
    if (data && !wasOpen) {
        raise();
        setFocus();
    }
}


void MDeskPeekLayer::resizeEvent(QResizeEvent *)
{
    // The panel has a fixed size and is only moved: a layer of 1280 by 900 puts it at (280, 40).
    card->move((width() - PEEK.panelWidth) / 2, (height() - PEEK.panelHeight) / 2);
}

void MDeskPeekLayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), W::c().scrim.now());
    Kit::HighQuality hq(p);
    // Painted by the layer because a child cannot draw outside its own bounds, and after the
    // dimming so that the shadow lies on top of it.
    Kit::paintShadow(p, QRectF(card->geometry()), PEEK.cardRadius, PEEK.shadow);
}

void MDeskPeekLayer::mousePressEvent(QMouseEvent *)
{
    // Only presses outside the panel reach the layer itself: the dimming.
    closePeek();
}

void MDeskPeekLayer::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Space) {
        closePeek();
        event->accept();
        return;
    }
    // Other keys go to the base class, which ignores them so that they can travel on to the
    // parent.
    QWidget::keyPressEvent(event);
}
