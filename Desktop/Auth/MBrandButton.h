#pragma once

#include "Desktop/Components/MHandButton.h"

// The two sign-in buttons of the outside accounts, as wide as offered and 42
// high: "המשך עם Apple" (the apple mark and the title on a black capsule, white
// in the dark appearance) and "המשך עם Google" (the coloured G and the title on a
// card-coloured rounded rectangle with a hairline outline). Mark and title sit in
// the middle, in reading order. The whole shape takes clicks.
class MBrandButton : public MHandButton
{
    Q_OBJECT

public:
    enum class Brand { apple, google };

    explicit MBrandButton(Brand brand, QWidget *parent = nullptr);

    Brand brand() const { return kind; }
    QString title() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Brand kind;
};
