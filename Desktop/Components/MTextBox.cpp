/*
 * Wraps a plain-text editor and keeps a copy of its text, which text() returns. Typing updates the
 * copy and emits textChanged(), while setText() writes to the editor with its signals blocked.
 * Font, colours and direction are applied together by style(), which runs again when the theme,
 * size or direction changes.
 */
#include "Desktop/Components/MTextBox.h"

#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Style/Theme.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

namespace {

struct TextBoxStyle
{
    qreal weight;
    qreal documentMargin; // the gap between the text and the box's edges, so the caret shows whole
};
const TextBoxStyle TEXT_BOX{400, 2};

} // namespace

MTextBox::MTextBox(const QString &text, qreal textSize, QWidget *parent)
    : QWidget(parent), edit(new QPlainTextEdit(this)), bound(text), size(textSize)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    setFocusProxy(edit);

    edit->setFrameShape(QFrame::NoFrame);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setUndoRedoEnabled(true);
    edit->setBackgroundVisible(false);
    edit->viewport()->setAutoFillBackground(false);
    edit->setAutoFillBackground(false);
    edit->document()->setDocumentMargin(TEXT_BOX.documentMargin);

    edit->setPlainText(bound);
    style();
    // Connected after the first text is in place, so filling the box does not run edited().
    connect(edit, &QPlainTextEdit::textChanged, this, &MTextBox::edited);
    // The editor's palette holds the ink as resolved when style() last ran, so a theme change has
    // to run it again.
    connect(&Theme::shared(), &Theme::changed, this, &MTextBox::style);
}

void MTextBox::setText(const QString &text)
{
    if (edit->toPlainText() != text) {
        // Set by hand, since edited() does not run while the editor's signals are blocked.
        bound = text;
        const QSignalBlocker quiet(edit); // a value from outside is not an edit
        edit->setPlainText(text);
        style();
        return;
    }
    bound = text;
    refresh();
}

void MTextBox::setTextSize(qreal textSize)
{
    size = textSize;
    style();
}

void MTextBox::setLtr(bool ltr)
{
    forceLtr = ltr;
    style();
}

void MTextBox::refresh()
{
    // Compares the direction due now with the one last applied: going from English to Hebrew gives
    // true against false and restyles, while a box forced left to right stays at false.
    if ((!forceLtr && Theme::rtl()) != isRtl)
        style();
    // A reader names the editor by the name its owner gave the box.
    edit->setAccessibleName(accessibleName());
}

// Hides QWidget::style(), so a plain style() call inside this class restyles the box.
void MTextBox::style()
{
    isRtl = !forceLtr && Theme::rtl();
    const Qt::LayoutDirection dir = isRtl ? Qt::RightToLeft : Qt::LeftToRight;
    const QColor ink = W::c().ink.now();

    edit->setFont(RubikFont::pageFont(size, TEXT_BOX.weight));
    QPalette pal = edit->palette();
    pal.setColor(QPalette::Text, ink);
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Window, Qt::transparent);
    edit->setPalette(pal);

    setLayoutDirection(dir);
    edit->setLayoutDirection(dir);
    QTextOption option = edit->document()->defaultTextOption();
    // AlignAbsolute stops Qt from mirroring the alignment in a right-to-left layout, where a bare
    // AlignRight would end up at the left.
    option.setAlignment((isRtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute);
    option.setTextDirection(dir);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->document()->setDefaultTextOption(option); // lays the present text out again
    edit->viewport()->update();
}

void MTextBox::edited()
{
    const QString now = edit->toPlainText();
    // QPlainTextEdit also emits textChanged when only formatting changes, so equal text is not
    // reported.
    if (now == bound)
        return;
    // Updated before the signal, so a slot that hands the same text back to setText() finds
    // nothing to replace and the caret stays.
    bound = now;
    Q_EMIT textChanged(bound);
}

void MTextBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        refresh();
    QWidget::changeEvent(event);
}

void MTextBox::showEvent(QShowEvent *event)
{
    // Setting an accessible name does not call refresh(), so a name given since the last one
    // reaches the editor here.
    refresh();
    QWidget::showEvent(event);
}
