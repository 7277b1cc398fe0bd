/*
 * Lays out a warning mark beside a title and a body text, and paints the rounded panel behind
 * them. The title goes through the usual text helper, while the body is marked verbatim and can be
 * replaced later with setText(). Both may wrap, so the panel's height follows its text.
 */
#include "Desktop/Security/MDialogWarn.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Security/SecKit.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QVBoxLayout>

namespace {
struct DialogWarnStyle
{
    // QMargins takes left, top, right, bottom: 14 at the sides, 12 above and below.
    QMargins pad{14, 12, 14, 12};
    int gap = 10;     // between the mark and the text
    int iconTop = 2;  // the mark down to the title's first line
    int lineGap = 2;  // between the title and the text
    qreal icon = 18;  // the warning mark
};
const DialogWarnStyle DIALOG_WARN;
} // namespace

MDialogWarn::MDialogWarn(const QString &title, const QString &text, QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(DIALOG_WARN.pad);
    row->setSpacing(DIALOG_WARN.gap);
    auto *iconBox = new QVBoxLayout;
    iconBox->setContentsMargins(0, DIALOG_WARN.iconTop, 0, 0);
    iconBox->addWidget(new MIcon(Icons::Warn(), DIALOG_WARN.icon, W::c().warn, false, this));
    // The stretch takes the spare height, which keeps the mark beside the title's first line when
    // the text runs to several lines.
    iconBox->addStretch(1);
    row->addLayout(iconBox);
    auto *col = new QVBoxLayout;
    col->setSpacing(DIALOG_WARN.lineGap);
    head = SecKit::text(title, Type::caption.at(Type::SEMIBOLD), W::c().ink, this);
    head->setMaxLines(0);
    para = SecKit::text(text, Type::caption, W::c().ink, this);
    para->setVerbatim(true);
    para->setMaxLines(0);
    col->addWidget(head);
    col->addWidget(para);
    // The stretch factor gives the text column all the width the mark leaves, so the text has room
    // to wrap in.
    row->addLayout(col, 1);
}

// Changes the body only. The text is shown as given, so it must already be translated.
void MDialogWarn::setText(const QString &text)
{
    para->setText(text);
}

// Qt paints child widgets after their parent, so the mark and the texts appear on top of this
// fill.
void MDialogWarn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), SecKit::CARDS.rowRadius), W::c().warnBox.now());
}
