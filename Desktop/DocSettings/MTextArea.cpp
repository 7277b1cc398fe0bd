/*
 * Draws an outlined box around a text editor and keeps it in step with a value held by its owner.
 * An edit runs from the inner box to edited(), on to the setter, and back into the box if the
 * setter kept something else. The hint follows the text on both paths, typing and setText().
 */
#include "Desktop/DocSettings/MTextArea.h"

#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MFieldHint.h"
#include "Desktop/Components/MTextBox.h"
#include "Desktop/Style/Palette.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

struct TextAreaStyle
{
    int inset = 6;
    qreal radius = 7;
    qreal line = 1;
    Color outline = W::c().stroke;
    int hintLead = 11;
    int hintTop = 6;
    qreal text = 15.4; // the text's size (nominal)
};
const TextAreaStyle AREA;

} // namespace

MTextArea::MTextArea(std::optional<QString> hintText, bool ltr, qreal height, QWidget *parent)
    : QWidget(parent), inner(new MTextBox(QString(), AREA.text, this)), hint(std::move(hintText))
{
    setFixedHeight(int(height));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(AREA.inset, AREA.inset, AREA.inset, AREA.inset);
    box->addWidget(inner);
    inner->setLtr(ltr);
    if (hint)
        Kit::speak(inner, *hint);
    if (hint) {
        auto *shown = new MFieldHint(this, *hint);
        shown->setInsets(QMargins(AREA.hintLead, AREA.hintTop, AREA.hintLead, 0));
        shown->setShow(true);
        // The hint is also the connection's context object, so the connection ends when the hint
        // is destroyed.
        connect(inner, &MTextBox::textChanged, shown, [shown](const QString &t) { shown->setShow(t.isEmpty()); });
        shown->setObjectName(QStringLiteral("areaHint"));
    }
    connect(inner, &MTextBox::textChanged, this, &MTextArea::edited);
}

QString MTextArea::text() const
{
    return inner->text();
}

void MTextArea::setText(const QString &text)
{
    inner->setText(text);
    // Updated directly, so the hint is right whether or not the box reports a change made from
    // code. Without a hint the search gives null.
    if (auto *shown = findChild<MFieldHint *>(QStringLiteral("areaHint")))
        shown->setShow(text.isEmpty());
}

void MTextArea::setSetter(std::function<QString(const QString &)> value)
{
    setter = std::move(value);
}

void MTextArea::edited(const QString &text)
{
    if (!setter)
        return;
    // The setter has to settle: given its own answer, it must return it unchanged. With a limit of
    // 5, "abcdef" comes back as "abcde" and is written to the box; if the box reports that change,
    // the setter returns "abcde" again and the exchange stops.
    const QString kept = setter(text);
    if (kept != inner->text())
        setText(kept);
}

void MTextArea::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    Kit::strokeRounded(p, QRectF(rect()), AREA.radius, AREA.line, QColor(AREA.outline), true);
}
