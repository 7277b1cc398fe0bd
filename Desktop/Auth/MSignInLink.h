#pragma once

#include "Desktop/Style/Color.h"
#include "Desktop/Components/MHandButton.h"
#include "Shared/IconDef.h"

#include <QString>

#include <optional>

// A plain text link of the sign-in screens: the translated text in Rubik at a
// pixel size and weight, in one colour, optionally followed (in reading order) by
// an icon; no frame, no padding. Disabled, it keeps its look and takes no clicks.
class MSignInLink : public MHandButton
{
    Q_OBJECT

public:
    MSignInLink(const QString &text, qreal px, qreal weight, const Color &color, QWidget *parent = nullptr);

    QString text() const { return source; }
    void setText(const QString &text);
    // The icon after the text, its side and the gap before it.
    void setTrailingIcon(const IconDef &icon, qreal side, qreal gap);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont textFont() const;

    QString source;
    qreal px;
    qreal weight;
    Color ink;
    const IconDef *icon = nullptr;
    qreal iconSide = 0;
    qreal iconGap = 0;
};
