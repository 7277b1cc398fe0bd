#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

// A text link: the translated title at size × 0.85 and weight 400 in the link
// colour, underlined while the pointer is over it. No padding or frame.
class MLink : public MHandButton
{
    Q_OBJECT

public:
    explicit MLink(const QString &title, qreal size = 13.8, QWidget *parent = nullptr);

    QString title() const { return source; }
    void setTitle(const QString &title);
    // An arrow drawn apart from the words, so that a reader hears the words
    // alone: a back link's before them, pointing to the leading side; a link
    // onwards (to the whole list) after them, pointing to the trailing side.
    enum class Arrow : quint8 { none, back, onwards };
    void setArrow(Arrow arrow);
    Arrow arrow() const { return drawnArrow; }
    qreal size() const { return nominal; }
    void setSize(qreal size);
    // The drawn pixel size (size × 0.85) and whether the underline is drawn now.
    qreal textSize() const;
    bool underlined() const { return hovered(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont textFont() const;
    // The room the arrow takes before the words, its gap included (none without it).
    qreal arrowRoom() const;

    QString source;
    qreal nominal;
    Arrow drawnArrow = Arrow::none;
};
