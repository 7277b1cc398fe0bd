#pragma once

#include "Desktop/Style/Color.h"

#include <QAbstractButton>
#include <QString>

#include <functional>

// A word drawn as a link: the translated title at 0.85 × size and the given
// weight and colour, hand pointer, no chrome; a click (or Space, once Tab has
// reached it) runs the action. A reader hears the title.
class MLinkWord : public QAbstractButton
{
    Q_OBJECT

public:
    MLinkWord(const QString &title, qreal size, qreal weight, const Color &color, std::function<void()> action,
              QWidget *parent = nullptr);
    QString title() const { return source; }
    void setTitle(const QString &title);
    // A way back: an arrow pointing to the leading side drawn before the words,
    // apart from them, so that a reader hears the words alone.
    void setBackArrow(bool arrow);
    bool backArrow() const { return arrow; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont face() const;
    // The room the arrow takes before the words, its gap included (none without it).
    qreal arrowRoom() const;
    QString source;
    bool arrow = false;
    qreal size;
    qreal weight;
    Color ink;
};
