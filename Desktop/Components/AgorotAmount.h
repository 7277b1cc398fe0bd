#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Style/Palette.h"

#include <QString>
#include <QWidget>

// A large money figure whose agorot are drawn small: the text is split at its
// last decimal part (agorotSplit); the head and the tail are drawn at size × 0.85,
// the point with its digits at size × 0.45 × 0.85, all at the given weight and on
// one baseline. A text without a decimal part is drawn whole at size × 0.85.
// Digits of equal width, left to right in every language, one line at its full
// natural size (never cut or wrapped).
//
//     auto *total = new AgorotAmount(money(sum, u"ILS"), 22, 700);
class AgorotAmount : public QWidget
{
    Q_OBJECT

public:
    AgorotAmount(const QString &text, qreal size, qreal weight, QWidget *parent = nullptr);

    QString text() const { return source; }
    void setText(const QString &text);
    // The text's colour (the primary text unless set).
    void setColor(const Color &color);
    // Drawn pixel sizes of the main pieces and of the agorot.
    qreal mainSize() const;
    qreal agorotSize() const;
    // The pieces drawn, in order, with their pixel sizes (one piece when unsplit).
    QList<std::pair<QString, qreal>> pieces() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    qreal nominal;
    qreal weight;
    Color ink = W::c().ink;
};
