#pragma once

#include "Desktop/Style/Color.h"

#include <QWidget>

#include <optional>

// The product's wordmark (Logo::drawMirulLogo) as a widget. With a height it takes
// that height and the matching width (height × 332.5 / 83.2), centred; without one
// it draws at the height it is given, from its left edge. ink colours the stroked
// letters (and the pale first letter under a fill level). For accessibility it is
// one image named "Pelvo".
class MirulLogo : public QWidget
{
    Q_OBJECT

public:
    MirulLogo(std::optional<qreal> height, const Color &ink, bool devDot = false,
              std::optional<qreal> fill = std::nullopt, QWidget *parent = nullptr);

    void setInk(const Color &ink);
    void setFill(std::optional<qreal> fill);
    void setDevDot(bool on);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<qreal> logoHeight;
    Color ink;
    bool devDot;
    std::optional<qreal> fill;
};
