#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/TypeScale.h"

#include <QString>
#include <QWidget>

// A small capsule label in colours the caller gives: the text (translated unless
// verbatim) on one line, never cut, `padX` at the sides and `padY` above and below,
// in `ink` on `fill`. For the status pills, badges and scope chips whose colours
// belong to the page rather than to a fixed tone (MChip has the security tones).
class MTag : public QWidget
{
    Q_OBJECT

public:
    struct Look
    {
        Type::Face face{10.2, Type::SEMIBOLD};
        qreal padX = 8;
        qreal padY = 3;
        bool verbatim = false;
    };

    MTag(const QString &text, const Color &ink, const Color &fill, const Look &look, QWidget *parent = nullptr);
    MTag(const QString &text, const Color &ink, const Color &fill, QWidget *parent = nullptr);

    QString text() const { return source; }
    QString shown() const;
    Color ink() const { return inkColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    Color inkColor;
    Color fillColor;
    Look look;
};
