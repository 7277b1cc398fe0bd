#pragma once

#include "Core/ui/components/Tone.h"

#include <QColor>
#include <QString>
#include <QWidget>

// The small outlined status label: the translated text at 11.22 px in the colour of
// its tone, 28 high, 10 on each side, a thin capsule outline and no fill. It always
// keeps its natural size; a long text widens it.
class MPill : public QWidget
{
    Q_OBJECT

public:
    MPill(const QString &text, Tone tone, QWidget *parent = nullptr);

    QString text() const { return source; }
    void setText(const QString &text);
    Tone tone() const { return kind; }
    void setTone(Tone tone);
    QColor textColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    Tone kind;
};
