#include "Desktop/Components/MToast.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Fade.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/ShadowEffect.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MScrimLayer.h"
#include "Desktop/Style/Palette.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QtMath>

#include <algorithm>

namespace {
struct ToastStyle
{
    Type::Face text = Type::control;
    qreal actionWeight = 700;
    qreal gap = 14;
    qreal padV = 11, padH = 20;
    qreal bottom = 74;
    qreal sheetGap = 16; // from an open sheet's or dialog's panel, when the toast moves clear of it
    qreal controlGap = 8; // above a page's control, when the toast rises clear of it
    qreal travel = 24; // how far it slides in from the bottom
    int fadeMs = 200;
    int lifeMs = 4000;
    Kit::Shadow shadow{W::c().shadowFloat, 14, QPointF(0, 10)};
};
const ToastStyle TOAST;

class ToastAction : public MHandButton
{
public:
    explicit ToastAction(QWidget *parent) : MHandButton(parent) {}
    QString source;

    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        return QSize(qCeil(fm.horizontalAdvance(I18n::t(source))), qCeil(fm.height()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        if (auto *toast = qobject_cast<MToast *>(parentWidget()))
            p.setOpacity(toast->shownValue());
        QFont f = Kit::font(TOAST.text.at(TOAST.actionWeight));
        f.setUnderline(true);
        p.setFont(f);
        p.setPen(QColor(W::c().card));
        p.drawText(QRectF(rect()), Qt::AlignCenter, I18n::t(source));
    }
};
} // namespace

MToast::MToast(QWidget *w) : QWidget(w), window(w), act(new ToastAction(this)), fade(new Kit::Fade(this))
{
    act->setFont(Kit::font(TOAST.text.at(TOAST.actionWeight)));
    act->hide();
    timer.setSingleShot(true);
    timer.setInterval(TOAST.lifeMs);
    connect(&timer, &QTimer::timeout, this, [this] {
        if (current)
            Q_EMIT expired(current->id);
    });
    connect(act, &QAbstractButton::clicked, this, [this] {
        if (current)
            Q_EMIT actionPressed(current->id);
    });
    setGraphicsEffect(new Kit::ShadowEffect({TOAST.shadow}));
    if (window)
        window->installEventFilter(this);
    // A reader is told each message as it comes (see setToast).
    KitAccess::markMessage(this);
    fade->onStep([this] {
        // Sliding, it keeps the place it found; at rest it looks again, the page
        // the toast came with being laid out by then.
        place(!fade->running());
        watchPage(current && !fade->running() && fade->value() >= 1);
        if (!current && fade->value() <= 0 && !fade->running())
            hide();
    });
    hide();
}

MToast::~MToast()
{
    watchPage(false);
    delete fade;
}

void MToast::watchPage(bool on)
{
    Kit::watchApp(this, watching, on);
}

qreal MToast::shownValue() const
{
    return fade->value();
}

void MToast::setToast(std::optional<Shown> toast)
{
    const bool same = current && toast && current->id == toast->id;
    if (same)
        return;
    // The timer of the toast going away ends now; its check runs at once and finds
    // a different toast (or none), so it removes nothing.
    if (current && timer.isActive()) {
        timer.stop();
        Q_EMIT expired(current->id);
    }
    timer.stop();
    current = std::move(toast);
    if (current) {
        const bool showing = isVisible();
        drawn = current;
        static_cast<ToastAction *>(act)->source = current->action.value_or(QString());
        Kit::speak(this, current->text);
        Kit::speak(act, current->action.value_or(QString()));
        act->setVisible(current->action.has_value());
        act->setEnabled(true);
        fade->jump(false);
        place();
        show();
        raise();
        // Shown, a reader hears it; one that takes the place of another still
        // showing is told so.
        if (showing)
            KitAccess::announceMessage(this);
        fade->go(true, TOAST.fadeMs);
        startTimer();
    } else if (isVisible()) {
        watchPage(false);
        act->setEnabled(false);
        fade->go(false, TOAST.fadeMs);
    }
}

void MToast::startTimer()
{
    if (current && isVisible())
        timer.start();
}

QSize MToast::sizeHint() const
{
    if (!drawn)
        return QSize(0, 0);
    const QFontMetricsF fm(Kit::font(TOAST.text));
    qreal w = fm.horizontalAdvance(I18n::t(drawn->text));
    qreal h = fm.height();
    if (drawn->action) {
        w += TOAST.gap + act->sizeHint().width();
        h = qMax<qreal>(h, act->sizeHint().height());
    }
    return QSize(qCeil(w + 2 * TOAST.padH), qCeil(h + 2 * TOAST.padV));
}

void MToast::place(bool look)
{
    if (!window)
        return;
    QSize s = sizeHint();
    s.setWidth(qMin(s.width(), window->width()));
    const qreal slide = (1 - fade->value()) * TOAST.travel;
    const int x = (window->width() - s.width()) / 2;
    const int usual = qRound(window->height() - TOAST.bottom - s.height());
    if (look)
        rise = usual - clearOfControls(QRect(x, usual, s.width(), s.height()));
    int y = qRound(usual - rise + slide);
    y = clearOfSheets(QRect(x, y, s.width(), s.height()), slide);
    setGeometry(x, y, s.width(), s.height());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    if (drawn && drawn->action) {
        const QSize a = act->sizeHint();
        const qreal ax = rtl ? TOAST.padH : s.width() - TOAST.padH - a.width();
        act->setGeometry(qRound(ax), (s.height() - a.height()) / 2, a.width(), a.height());
    }
}

int MToast::clearOfControls(const QRect &at) const
{
    // A toast over the page's own link or button (a lease's document link, the
    // row a write just added) hides what the user may press next, for as long as
    // it shows: it rises just above the controls in its way, within the window's
    // lower half. Under an open sheet or dialog the page is out of reach, and the
    // panel is what the toast keeps clear of.
    const QList<MScrimLayer *> layers = window->findChildren<MScrimLayer *>();
    if (std::any_of(layers.begin(), layers.end(), [](const MScrimLayer *l) { return l->isVisible(); }))
        return at.y();
    QList<QRect> controls;
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!w->isVisible() || w == this || isAncestorOf(w) || w->window() != window->window())
            continue;
        if (!qobject_cast<QAbstractButton *>(w) && !qobject_cast<QLineEdit *>(w) && !qobject_cast<QComboBox *>(w)
            && !qobject_cast<QAbstractSpinBox *>(w))
            continue;
        const QRect seen = w->visibleRegion().boundingRect(); // what scrolling and clipping leave of it
        if (!seen.isEmpty())
            controls.append(QRect(w->mapTo(window, seen.topLeft()), seen.size()));
    }
    const int gap = qRound(TOAST.controlGap);
    int y = at.y();
    for (;;) {
        const QRect mine(at.x(), y, at.width(), at.height());
        int top = y;
        for (const QRect &c : controls)
            if (c.intersects(mine))
                top = std::min(top, c.top() - gap - at.height());
        if (top == y)
            return y;
        if (top < window->height() / 2)
            return at.y(); // no room clear of them low in the window: the usual place
        y = top;
    }
}

int MToast::clearOfSheets(const QRect &at, qreal slide)
{
    // A toast over an open sheet or dialog (a report's, a settings page's) would
    // hide its main button or its error line: it stands below the panel when there
    // is room, else above it.
    int y = at.y();
    const QList<MScrimLayer *> layers = window->findChildren<MScrimLayer *>();
    for (MScrimLayer *layer : layers) {
        QWidget *panel = layer->panel();
        if (!layer->isVisible() || !panel)
            continue;
        if (!panels.contains(panel)) {
            panels.append(panel);
            panel->installEventFilter(this);
            QPointer<MToast> self(this);
            connect(panel, &QObject::destroyed, this, [self, panel] {
                if (!self)
                    return;
                self->panels.removeAll(panel);
                // The sheet is half gone now: look again once it has left.
                QTimer::singleShot(0, self, [self] {
                    if (self && self->drawn)
                        self->place();
                });
            });
        }
        if (!panel->isVisible())
            continue; // a panel the layer hides for a moment (it shows again, and is watched)
        const QRect card(panel->mapTo(window, QPoint(0, 0)), panel->size());
        const QRect mine(at.x(), y, at.width(), at.height());
        if (!mine.intersects(card))
            continue;
        const int gap = qRound(TOAST.sheetGap);
        const int below = card.bottom() + 1 + gap;
        const int above = card.top() - gap - at.height();
        if (below + at.height() <= window->height())
            y = below + qRound(slide);
        else if (above >= 0)
            y = above + qRound(slide);
        else
            y = std::max(0, above);
    }
    return y;
}

bool MToast::eventFilter(QObject *watched, QEvent *event)
{
    // The page under the resting toast changed: a widget of its window came, went,
    // moved or changed size. One look for all of them, once they are done.
    if (watching && watched != window && watched->isWidgetType()) {
        const auto type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide) {
            auto *w = static_cast<QWidget *>(watched);
            if (!lookQueued && w != this && !isAncestorOf(w) && window->isAncestorOf(w)) {
                lookQueued = true;
                QTimer::singleShot(0, this, [this] {
                    lookQueued = false;
                    if (watching && drawn)
                        place();
                });
            }
        }
    }
    // A sheet's or dialog's panel moved, grew, came or went: stand clear of it again.
    if (watched != window && panels.contains(watched) && drawn && isVisible()) {
        const auto type = event->type();
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)
            place();
        return QWidget::eventFilter(watched, event);
    }
    if (watched == window && event->type() == QEvent::Resize && drawn)
        place();
    // The toast stays above everything in its window, sheets opened later too.
    if (watched == window && event->type() == QEvent::ChildAdded) {
        QPointer<MToast> self(this);
        QTimer::singleShot(0, this, [self] {
            if (!self)
                return;
            self->raise();
            if (self->drawn)
                self->place();
        });
    }
    return QWidget::eventFilter(watched, event);
}

void MToast::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (current && !timer.isActive())
        startTimer();
}

void MToast::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    watchPage(false);
    // Leaving the screen ends the wait early, and the check runs at once.
    if (current && timer.isActive()) {
        timer.stop();
        Q_EMIT expired(current->id);
    }
}

void MToast::paintEvent(QPaintEvent *)
{
    if (!drawn)
        return;
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setOpacity(fade->value());
    p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), QColor(W::c().ink));
    const QFont f = Kit::font(TOAST.text);
    p.setFont(f);
    p.setPen(QColor(W::c().card));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    qreal room = width() - 2 * TOAST.padH;
    if (drawn->action)
        room -= TOAST.gap + act->width();
    const QRectF text = Kit::mirrored(QRectF(TOAST.padH, 0, qMax<qreal>(0, room), height()), width(), rtl);
    p.drawText(text, int(Qt::AlignLeading | Qt::AlignVCenter),
               Kit::elide(I18n::t(drawn->text), f, room));
}
