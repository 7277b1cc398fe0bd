/*
 * Lays a text and a capsule button in one row and paints the background behind them. The click
 * action is handed straight to the button; the line keeps no state of its own beyond its colour
 * and the two children.
 */
#include "Desktop/Notices/MTopLine.h"

#include "Desktop/Components/MText.h"
#include "Desktop/Notices/MCapsuleButton.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>

namespace {
struct TopLineStyle
{
    QMargins pad{22, 8, 22, 8};
    int gap = 14; // between the text and the button
    Type::Face button = Type::small; // the line's button
    QSizeF buttonPad{16, 6};         // its padding across and down
};
const TopLineStyle TOP_LINE;
} // namespace

MTopLine::MTopLine(const QString &text, const Color &background, const Color &ink, const Color &btn,
                   const Color &btnInk, const QString &button, std::function<void()> onClick, QWidget *parent)
    : QWidget(parent), bg(background)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(TOP_LINE.pad);
    row->setSpacing(TOP_LINE.gap);
    line = new MText(text, this);
    line->setFont(Type::callout.at(Type::SEMIBOLD));
    line->setColor(ink);
    // The text takes all the spare width, which pushes the button to the trailing edge.
    row->addWidget(line, 1, Qt::AlignVCenter);
    press = new MCapsuleButton(button, TOP_LINE.button.px, TOP_LINE.button.weight, btn, btnInk, TOP_LINE.buttonPad, std::move(onClick), this);
    row->addWidget(press, 0, Qt::AlignVCenter);
    // Fills the window's width, but keeps the height of its content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MTopLine::setText(const QString &text)
{
    line->setText(text);
}

void MTopLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The colour is resolved at each painting, not stored as a fixed value.
    p.fillRect(rect(), bg.now());
}
