#pragma once

#include "Desktop/Components/MHandButton.h"

#include <functional>

// The green capsule "פתיחה ב-WhatsApp Web" of the support sheet: 36 high, 16 of
// padding at each side, a little brighter under the pointer.
class SupportWebButton : public MHandButton
{
    Q_OBJECT

public:
    explicit SupportWebButton(std::function<void()> action, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
