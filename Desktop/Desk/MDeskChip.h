#pragma once

#include "Core/ui/components/Tone.h"

#include <QColor>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

// A small status chip of the desk tables and panels: the translated text (11 px,
// weight 600) in the tone's colour on the tone's fill, in a capsule 18 high, 8 in
// from both ends. It keeps its natural size: never wraps, shrinks or cuts.
class MDeskChip : public QWidget
{
    Q_OBJECT

public:
    MDeskChip(const QString &text, Tone tone, QWidget *parent = nullptr);

    QString text() const { return source; }

    static QColor textColor(Tone tone);
    static QColor fillColor(Tone tone);
    // The natural size of a chip, and drawing one in a table cell: vertically
    // centred, at the leading edge of the box (or its trailing edge).
    static QSizeF sizeFor(const QString &text);
    static void paint(QPainter &p, const QRectF &box, const QString &text, Tone tone, bool rtl, bool trailing = false);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    Tone kind;
};
