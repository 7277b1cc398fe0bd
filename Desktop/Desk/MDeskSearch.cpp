/*
 * Wraps a line edit between a magnifying glass and a clear button and keeps a copy of its text in
 * value. Typing, setText, the clear button and Escape all meet in store, which updates the copy
 * and then emits textChanged. refresh brings the palette and the clear button in line with the
 * theme and with whether there is text. The rounded fill is painted here, behind a transparent
 * field.
 */
#include "Desktop/Desk/MDeskSearch.h"

#include "Desktop/Components/FieldAlign.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MFieldHint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {
struct DeskSearchStyle
{
    int width = 210;
    int minWidth = 120;
    int height = 24;
    int pad = 8;
    int gap = 5;
    qreal radius = 6;
    qreal glass = 11;
    int glassSlack = 2; // the glass's and the clear button's box beyond their mark
    Type::Face text = Type::deskControl;
    qreal hintSize = 15.4; // nominal: drawn at 13.09
};
const DeskSearchStyle DESKSEARCH;

class ClearButton : public QAbstractButton
{
public:
    explicit ClearButton(QWidget *parent) : QAbstractButton(parent)
    {
        // A click on the button leaves the keyboard in the field, so typing can go on after
        // clearing.
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(int(DESKSEARCH.glass) + DESKSEARCH.glassSlack, DESKSEARCH.height);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::paintSymbol(p, Kit::Symbol::ClearCircle, QRectF(rect()), DESKSEARCH.glass, W::c().muted, false,
                         layoutDirection() == Qt::RightToLeft);
    }
};

class Glass : public QWidget
{
public:
    explicit Glass(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(int(DESKSEARCH.glass) + DESKSEARCH.glassSlack, DESKSEARCH.height);
        // The glass is just a mark: the mouse goes through it to the search itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::paintSymbol(p, Kit::Symbol::Magnifier, QRectF(rect()), DESKSEARCH.glass, W::c().muted, false,
                         layoutDirection() == Qt::RightToLeft);
    }
};
} // namespace

MDeskSearch::MDeskSearch(const QString &hintText, QWidget *parent) : QWidget(parent)
{
    // A line edit lays its text out as it is made, in the font it gets from its
    // parent: given here first, the field never looks up the system's font, which
    // the first page with a search would otherwise wait for.
    setFont(Kit::font(DESKSEARCH.text));
    line = new QLineEdit(this);
    clear = new ClearButton(this);
    hint = MFieldHint::attach(line, hintText, DESKSEARCH.hintSize);
    setFixedHeight(DESKSEARCH.height);
    setMinimumWidth(DESKSEARCH.minWidth);
    setMaximumWidth(DESKSEARCH.width);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    // At 210 wide the pads leave 194. The glass takes 13 and a gap of 5, so the field gets 176;
    // once the clear button shows (13 and another gap) it gets 158.
    row->setContentsMargins(DESKSEARCH.pad, 0, DESKSEARCH.pad, 0);
    row->setSpacing(DESKSEARCH.gap);
    row->addWidget(new Glass(this));
    row->addWidget(line, 1);
    row->addWidget(clear);

    line->setFrame(false);
    line->setAttribute(Qt::WA_MacShowFocusRect, false);
    line->setFont(Kit::font(DESKSEARCH.text));
    fieldAlign(line, false, false);
    line->installEventFilter(this);
    // Giving the focus to the search puts it in the field, where the event filter sees the keys.
    setFocusProxy(line);

    connect(line, &QLineEdit::textChanged, this, &MDeskSearch::store);
    connect(clear, &QAbstractButton::clicked, this, [this] { setText(QString()); });
    // The field's palette holds plain colours, so it has to be filled again when the theme
    // changes.
    connect(&Theme::shared(), &Theme::changed, this, [this] { refresh(); });
    refresh();
}

void MDeskSearch::store(const QString &text)
{
    const bool wasEmpty = value.isEmpty();
    if (text == value)
        return;
    value = text;
    // The clear button changes only between empty and not empty: from "" to "a" refreshes, from
    // "a" to "ab" does not.
    if (wasEmpty != value.isEmpty())
        refresh();
    // Emitted after value is set, so a slot that calls text() reads the new text. An equal text
    // has already returned above, so a slot that sets the same text again starts no loop.
    Q_EMIT textChanged(value);
}

void MDeskSearch::setText(const QString &text)
{
    // When the field already shows this text it would emit nothing, so store is called directly;
    // it does nothing if value agrees too.
    if (line->text() != text)
        line->setText(text); // stores through textChanged
    else
        store(text);
}

void MDeskSearch::refresh()
{
    QPalette pal = line->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, W::c().ink);
    line->setPalette(pal);
    clear->setVisible(!value.isEmpty());
    update();
}

QSize MDeskSearch::sizeHint() const
{
    return QSize(DESKSEARCH.width, DESKSEARCH.height);
}

QSize MDeskSearch::minimumSizeHint() const
{
    return QSize(DESKSEARCH.minWidth, DESKSEARCH.height);
}

bool MDeskSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == line) {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                // Escape is used up here even when the field is already empty, so it does not go
                // on to the window. With a modifier it passes through.
                setText(QString());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void MDeskSearch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), DESKSEARCH.radius), QColor(W::c().deskFill));
}
