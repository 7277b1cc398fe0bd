#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

#include <functional>

class MText;

// One selectable delivery way: a small card (radius 12) with the radio ring, the
// translated name and the translated explanation; tinted when on, white (light)
// or 0xFF2F3032 (dark) otherwise, with soft shadows only when light and not on.
class MPhoneWay : public MHandButton
{
    Q_OBJECT

public:
    MPhoneWay(const QString &name, const QString &sub, bool on, bool stretch, std::function<void()> action,
              QWidget *parent = nullptr);

    bool on() const { return isOn; }
    void setOn(bool on);
    void setSub(const QString &sub);
    bool stretch() const { return grows; }
    QColor fillColor() const;
    MText *nameText() const { return title; }
    MText *subText() const { return note; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool isOn;
    bool grows;
    MText *title;
    MText *note;
};
