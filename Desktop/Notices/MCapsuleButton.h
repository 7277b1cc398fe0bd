#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/MHandButton.h"

#include <QString>

#include <functional>

// A text on a capsule, the buttons of the notice lines, the support request and
// the forced-update screen: the translated text in Rubik at a pixel size and
// weight, padded, on a filled capsule, with the pointing hand.
class MCapsuleButton : public MHandButton
{
    Q_OBJECT

public:
    MCapsuleButton(const QString &text, qreal px, qreal weight, const Color &fill, const Color &ink,
                   QSizeF padding, std::function<void()> action, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const { return source; }
    // A fixed width (0: as wide as the text and its padding).
    void setWidth(qreal width);
    void setColors(const Color &fill, const Color &ink);
    // Shown as given, not translated (a label the server sent).
    void setVerbatim(bool on);
    QString shown() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont labelFont() const;

    QString source;
    qreal px;
    qreal weight;
    Color fill;
    Color ink;
    QSizeF pad;
    qreal fixedWide = 0;
    bool verbatim = false;
};
