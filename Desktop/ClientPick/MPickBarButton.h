#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

// A button of the pick bar: the translated title (12.665 px, weight 600) at its
// full width, 16 at the sides and 8 above and below, on a capsule: blue for go, a
// contrast fill for plain, none for quiet (drawn at 80 %). Disabled: no clicks,
// 45 % on top.
class MPickBarButton : public MHandButton
{
    Q_OBJECT

public:
    enum class Kind { go, plain, quiet };

    MPickBarButton(const QString &title, Kind kind, QWidget *parent = nullptr);

    QString title() const { return source; }
    Kind kind() const { return look; }
    bool disabled() const { return isDisabled; }
    void setDisabled(bool disabled);
    qreal opacity() const;
    QColor textColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    Kind look;
    bool isDisabled = false;
};
