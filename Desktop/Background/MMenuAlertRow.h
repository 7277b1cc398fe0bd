#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Shared/IconDef.h"

#include <QColor>
#include <QString>

// One alert of the tray panel: a 32-point tile (the icon in white on a vertical
// gradient, second colour at the top), then the translated title (11.73, weight
// 600) over the translated sub line (10.795, secondary colour), each on one line.
// The whole row is one button.
class MMenuAlertRow : public MHandButton
{
    Q_OBJECT

public:
    MMenuAlertRow(const IconDef &icon, QColor first, QColor second, const QString &title,
                  const QString &sub, QWidget *parent = nullptr);

    QString title() const { return heading; }
    QString sub() const { return line; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const IconDef &icon;
    QColor first;
    QColor second;
    QString heading;
    QString line;
};
