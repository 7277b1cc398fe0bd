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
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont face() const;
    QString source;
    qreal size;
    qreal weight;
    Color ink;
};
