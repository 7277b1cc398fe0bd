#pragma once

#include "Desktop/Style/Color.h"

#include <QString>
#include <QWidget>

// The tones of a status chip.
enum class MChipTone { own, wait, crit, plain, new_ };

// A small status capsule: the translated text on one line, never cut, 9 at the
// sides and 3 above and below, on the tone's fill.
class MChip : public QWidget
{
    Q_OBJECT

public:
    MChip(const QString &text, MChipTone tone, QWidget *parent = nullptr);

    QString text() const { return source; }
    MChipTone tone() const { return kind; }
    Color textColor() const;
    Color fillColor() const;
    qreal weight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont font() const;

    QString source;
    MChipTone kind;
};
