/*
 * A framed text editor with a length limit and a placeholder label laid over it. Typing and
 * setText() both pass through take(), which cuts the text, shows or hides the placeholder and
 * reports real changes; place() puts the label back in its corner when the size, direction or
 * language changes.
 */
#include "Desktop/Docs/MReasonBox.h"

#include "Core/data/I18n.h"
#include "Core/ui/expenses/ExpensesLogic.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MTextBox.h"
#include "Desktop/Style/Palette.h"

#include <QEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {
struct ReasonStyle
{
    qreal textSize = 15.4;
    int inset = 8;
    qreal radius = 7;
    qreal line = 1;
    int hintSide = 13, hintTop = 8;
    qreal hint = 13.09;
};
const ReasonStyle REASON;
} // namespace

// The label is created after the editor, so as a later sibling it is stacked above it and stays
// visible.
MReasonBox::MReasonBox(const QString &placeholder, int height, QWidget *parent)
    : QWidget(parent), edit(new MTextBox(QString(), REASON.textSize, this)), hint(new MText(placeholder, this))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Kit::speak(edit, placeholder);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(REASON.inset, REASON.inset, REASON.inset, REASON.inset);
    box->addWidget(edit);
    setFocusProxy(edit);

    hint->setFont(REASON.hint, Type::REGULAR);
    hint->setColor(W::c().muted);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(edit, &MTextBox::textChanged, this, [this](const QString &t) { take(t); });
}

void MReasonBox::setText(const QString &text)
{
    take(text);
}

void MReasonBox::take(const QString &text)
{
    const QString kept = cutGraphemes(text, MAX);
    // Writing the cut text back may call take() again through the editor's signal. That inner call
    // finds nothing left to cut and stores the reason, so the outer one stops at the comparison
    // below and the change is reported once.
    if (kept != edit->text()) {
        edit->setText(kept);
        edit->editor()->moveCursor(QTextCursor::End);
    }
    hint->setVisible(kept.isEmpty());
    // A 301st character typed at the end is cut away again, leaving the reason as it was, so no
    // signal goes out.
    if (kept == reason)
        return;
    reason = kept;
    Q_EMIT textChanged(reason);
}

void MReasonBox::place()
{
    // The placeholder sits in the top leading corner, clear of the text's inset.
    const int w = qMin(hint->sizeHint().width(), qMax(0, width() - 2 * REASON.hintSide));
    // From right to left, a box 400 wide with a label of 100 puts it at 400 - 13 - 100 = 287;
    // otherwise it starts at 13.
    const int x = layoutDirection() == Qt::RightToLeft ? width() - REASON.hintSide - w : REASON.hintSide;
    hint->setGeometry(x, REASON.hintTop, w, hint->sizeHint().height());
}

void MReasonBox::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void MReasonBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    place();
}

void MReasonBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::LanguageChange)
        place();
}

void MReasonBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::strokeRounded(p, QRectF(rect()), REASON.radius, REASON.line, W::c().stroke, true);
}
