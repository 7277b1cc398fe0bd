#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QPainterPath>
#include <QString>

#include <functional>

// One option of the theme control: the translated title (12.665; weight 600 and
// white on green when on, 400 in label grey otherwise, the width of the bold form
// reserved), 20 at the sides and 9 above and below, at least 92 wide; the hover
// wash under the pointer when not on. A reader hears a radio button, checked
// while on, and is told when that changes.
class MThemeOpt : public MHandButton
{
    Q_OBJECT

public:
    MThemeOpt(const QString &title, bool on, std::function<void()> action, QWidget *parent = nullptr);

    bool on() const { return isOn; }
    void setOn(bool on);
    QString title() const { return source; }
    QColor fillColor() const;
    QColor textColor() const;

    // The control's rounded outline in this option's coordinates: the fill keeps
    // inside it with a smooth edge. Empty: the whole option.
    void setOutline(const QPainterPath &outline);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    Speaks speaks() const override { return Speaks::radioButton; }
    bool spokenOn() const override { return isOn; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    bool isOn;
    QPainterPath outline;
};
