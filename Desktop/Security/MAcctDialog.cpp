/*
 * Provides the frame shared by the account dialogs: a scrim covering a layer widget, with a
 * centred panel of icon, titles, body and footer. The constructor builds the frame, fits it to the
 * layer, shows it and takes the focus; body and buttons begin as empty layouts to be filled and
 * cleared for each step. The close mark, Escape and a press outside the panel all end in close,
 * which does no more than call onClose, so taking the dialog down is up to that callback.
 */
#include "Desktop/Security/MAcctDialog.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"
#include "Shared/Icons.h"
#include "Desktop/Components/TabOrder.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayoutItem>
#include <QMargins>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {
struct DialogStyle
{
    int width = 460;
    qreal radius = 14;
    int tile = 44;
    qreal tileRadius = 12;
    Type::Face title = Type::title;
    Type::Face sub = Type::caption;
    qreal close = 20;
    QMargins around{20, 20, 20, 20}; // the least room between the panel and the window's edges
    QMargins headerPad{22, 22, 22, 4};
    int headerGap = 14;               // between the tile, the titles and the close mark
    int titlesTop = 2;
    int titlesGap = 5;                // between the title and its note
    QMargins bodyPad{22, 18, 22, 4};
    int bodyGap = 20;                 // between the body's parts
    QMargins footPad{22, 26, 22, 22};
    int buttonGap = 10;               // between the footer's buttons
};
const DialogStyle DLG;

// The icon tile: the pale green wash behind the icon unless plain.
class Tile : public QWidget
{
public:
    // The size is fixed with or without the wash, so a plain icon leaves the titles in the same
    // place, and setIcon can centre by DLG.tile.
    Tile(bool plain, QWidget *parent) : QWidget(parent), plain(plain) { setFixedSize(DLG.tile, DLG.tile); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (plain)
            return;
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), DLG.tileRadius), SecKit::TINT_GREEN().wash.now());
    }

private:
    bool plain;
};

class Card : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), DLG.radius), QColor(W::c().card));
    }
};

// The close control: the icon child draws it.
class CloseButton : public MHandButton
{
public:
    using MHandButton::MHandButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

// The dialog takes over the icon, which becomes a child of the tile. The layer may be null; then
// the dialog neither sizes itself nor follows anything.
MAcctDialog::MAcctDialog(QWidget *icon, const QString &title, std::optional<QString> sub, bool plainIcon,
                         std::function<void()> onClose, QWidget *layer)
    : QWidget(layer), onClose(std::move(onClose)), plain(plainIcon), layer(layer)
{
    // Lets the dialog itself hold the focus, which the setFocus call at the end relies on and
    // which brings Escape to keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    MTabOrder::setScope(this); // Tab stays inside while the dialog is open
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(DLG.around);
    auto *mid = new QHBoxLayout;
    outer->addStretch(1);
    outer->addLayout(mid);
    outer->addStretch(1);
    panel = new Card(this);
    // The width is fixed while the height follows the content, and the stretches share what is
    // left. In a layer 800 wide, the margins leave 760, the panel takes 460 and each side gets
    // 150, so the panel starts at x = 170.
    panel->setFixedWidth(DLG.width);
    mid->addStretch(1);
    mid->addWidget(panel);
    mid->addStretch(1);

    auto *col = new QVBoxLayout(panel);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(DLG.headerPad);
    header->setSpacing(DLG.headerGap);
    tile = new Tile(plainIcon, panel);
    header->addWidget(tile, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setContentsMargins(0, DLG.titlesTop, 0, 0);
    titles->setSpacing(DLG.titlesGap);
    head = SecKit::text(title, DLG.title, W::c().ink, panel);
    head->setMaxLines(0);
    note = SecKit::text(QString(), DLG.sub, W::c().muted, panel);
    note->setVerbatim(true);
    note->setMaxLines(0);
    titles->addWidget(head);
    titles->addWidget(note);
    header->addLayout(titles, 1);
    closer = new CloseButton(panel);
    closer->setFixedSize(qRound(DLG.close), qRound(DLG.close));
    auto *x = new MIcon(Icons::Close(), DLG.close, W::c().muted, false, closer);
    // The icon covers the whole button, so presses have to pass through it to reach the button.
    x->setAttribute(Qt::WA_TransparentForMouseEvents);
    Kit::speak(closer, QStringLiteral("סגירה"));
    closer->setAction([this] { close(); });
    auto *closeBox = new QVBoxLayout;
    closeBox->setContentsMargins(0, 0, 0, 0);
    closeBox->addWidget(closer);
    // Keeps the mark at the top when a long title makes the header taller.
    closeBox->addStretch(1);
    header->addLayout(closeBox);
    col->addLayout(header);

    body = new QVBoxLayout;
    body->setContentsMargins(DLG.bodyPad);
    body->setSpacing(DLG.bodyGap);
    col->addLayout(body);

    auto *footRow = new QHBoxLayout;
    footRow->setContentsMargins(DLG.footPad);
    footRow->setSpacing(DLG.buttonGap);
    footRow->addStretch(1);
    buttons = new QHBoxLayout;
    buttons->setSpacing(DLG.buttonGap);
    footRow->addLayout(buttons);
    col->addLayout(footRow);

    // The setters work on tile and note, so they can run only after both exist.
    setIcon(icon);
    setSub(std::move(sub));
    if (layer) {
        // The dialog is not in a layout of the layer, so it watches the layer's resizes to keep
        // covering it. The first geometry is set directly, without waiting for such an event.
        layer->installEventFilter(this);
        setGeometry(layer->rect());
    }
    // Closed, it gives the focus back to the control it was opened from.
    Kit::rememberOpener(this);
    raise();
    show();
    // Comes after rememberOpener, because once the focus has moved here the control that had it
    // before can no longer be found by asking for the focus.
    setFocus();
}

// Replaces the icon, or just removes it when given null. The old one goes through deleteLater, so
// it may be swapped even while one of its own events is being handled.
void MAcctDialog::setIcon(QWidget *icon)
{
    if (iconView)
        iconView->deleteLater();
    iconView = icon;
    if (!icon)
        return;
    icon->setParent(tile);
    // An icon without a valid size hint is placed at its present size. A 24 by 24 icon in the 44
    // tile lands at (44 - 24) / 2 = 10 from the left and the top.
    const QSize s = icon->sizeHint().isValid() ? icon->sizeHint() : icon->size();
    icon->setGeometry((DLG.tile - s.width()) / 2, (DLG.tile - s.height()) / 2, s.width(), s.height());
    // setParent hides a widget, so it has to be shown again.
    icon->show();
}

void MAcctDialog::setTitle(const QString &title)
{
    head->setText(title);
}

// Absent and empty differ: nullopt hides the note, while an empty string leaves it visible with no
// text.
void MAcctDialog::setSub(std::optional<QString> sub)
{
    note->setText(sub.value_or(QString()));
    note->setVisible(sub.has_value());
}

void MAcctDialog::clearContent()
{
    Kit::clearLayout(body);
}

void MAcctDialog::clearFoot()
{
    Kit::clearLayout(buttons);
}

// Stands in for QWidget::close within this class and does not hide the widget. Without a callback
// it does nothing.
void MAcctDialog::close()
{
    if (onClose)
        onClose();
}

void MAcctDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), W::c().dialogScrim.now());
}

// The panel is a direct child, so its geometry and the event position share the dialog's
// coordinates. With the 800-wide layer above, a press at x = 100 closes, while one at x = 300
// within the panel's height does not. Both are accepted, so neither passes on to the layer
// beneath.
void MAcctDialog::mousePressEvent(QMouseEvent *event)
{
    if (!panel->geometry().contains(event->position().toPoint()))
        close();
    event->accept();
}

void MAcctDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        // Accepted so that the same Escape does not travel on to the parent and act there too.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MAcctDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == layer && event->type() == QEvent::Resize)
        setGeometry(layer->rect());
    // The resize is observed and not consumed, so the layer still handles it itself.
    return QWidget::eventFilter(watched, event);
}
