#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/MHandButton.h"

namespace Kit {
class Fade;
}

// A clickable row as wide as offered: its label at the leading edge over a
// rounded highlight, shown while hovered or picked (easing over 0.12 s), or, given
// Span::whole, as wide as the row itself (a row whose label lays its own columns
// out to the trailing end). The label learns the highlight through
// highlightChanged() and highlight().
class MRowButton : public MHandButton
{
    Q_OBJECT

public:
    MRowButton(qreal radius, const Color &fill, QWidget *parent = nullptr);
    ~MRowButton() override;

    enum class Span
    {
        leading, // the label as wide as it asks, at the leading edge
        whole,   // the label as wide as the row
    };
    void setLabel(QWidget *label, Span span = Span::leading);
    QWidget *label() const { return body; }
    bool picked() const { return isPicked; }
    void setPicked(bool picked);
    // Hovered or picked.
    bool highlight() const { return hovered() || isPicked; }
    // 0…1 strength of the highlight fill as drawn now.
    qreal highlightValue() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void highlightChanged(bool highlight);

protected:
    void paintEvent(QPaintEvent *event) override;
    void hoverUpdated(bool hovered) override;

private:
    void refresh(bool before);

    qreal radius;
    Color fill;
    bool isPicked = false;
    QWidget *body = nullptr;
    Kit::Fade *fade;
};
