/*
 * Builds the small widgets that the cheque and charge sheets are put together from, all sized from
 * the one shared checksStyle(). The widgets made here start with no parent, and the ones passed in
 * to be laid out become children of the new widget, so the caller only has to place the result.
 * The error line starts hidden and is meant to be changed through showError, which keeps its text
 * and visibility in step.
 */
#include "Desktop/Rentals/ChecksStyle.h"

#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The caller adds its rows through `column`, which must not be null; the layout belongs to the
// returned widget and goes with it.
QWidget *ChecksKit::body(QVBoxLayout **column, int spacing)
{
    auto *w = new QWidget;
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, checksStyle().bodyTop, 0, 0);
    box->setSpacing(spacing);
    *column = box;
    return w;
}

// The fixed width is the sheet's less the footer's inset on both sides: 440 - 2 * 18 = 404.
QWidget *ChecksKit::actions(const QList<QWidget *> &buttons)
{
    auto *w = new QWidget;
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(checksStyle().actionsGap);
    // The footer centres its content at its ideal width: wide buttons need the row's.
    w->setFixedWidth(int(checksStyle().sheetWidth) - 2 * checksStyle().footerPad);
    for (QWidget *b : buttons)
        box->addWidget(b);
    return w;
}

QWidget *ChecksKit::kv(const QString &title, QWidget *value)
{
    const ChecksStyle &st = checksStyle();
    auto *w = new QWidget;
    w->setMinimumHeight(st.kvMinH);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Kit::text(title, st.kvTitle, W::c().sub));
    row->addStretch(1);
    row->addWidget(value);
    return w;
}

QWidget *ChecksKit::kv(const QString &title, const QString &value)
{
    return kv(title, Kit::text(value, checksStyle().kvValue, W::c().ink, {.verbatim = true}));
}

MText *ChecksKit::errorLine()
{
    MText *line = Kit::errorText(QString(), checksStyle().error, {.verbatim = true, .lines = 0});
    line->setObjectName(QStringLiteral("checksError"));
    line->hide();
    return line;
}

// No value and an empty string end alike: the text is cleared and the line hidden, so an old
// message can't linger.
void ChecksKit::showError(MText *line, const std::optional<QString> &text)
{
    line->setText(text.value_or(QString()));
    line->setVisible(text && !text->isEmpty());
}

QWidget *ChecksKit::passThrough(QWidget *w)
{
    // The attribute covers the children too, so a control put inside `w` gets no mouse events
    // either.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    return w;
}

QWidget *ChecksKit::cell(QWidget *content, int width)
{
    auto *c = new QWidget;
    c->setFixedWidth(width);
    auto *box = new QHBoxLayout(c);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(content, 0, Qt::AlignLeading | Qt::AlignVCenter);
    box->addStretch(1);
    return passThrough(c);
}

QWidget *ChecksKit::pairOf(QWidget *a, QWidget *b)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(checksStyle().gap);
    row->addWidget(a, 1);
    row->addWidget(b, 1);
    return w;
}

MField *ChecksKit::ltrField(const QString &label, const QString &text)
{
    auto *f = new MField(label);
    f->setLtr(true);
    f->setText(text);
    return f;
}
