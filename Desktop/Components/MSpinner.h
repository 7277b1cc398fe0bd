#pragma once

#include "Desktop/Style/Color.h"

#include <QWidget>

QT_BEGIN_NAMESPACE
class QVariantAnimation;
QT_END_NAMESPACE

// The indeterminate spinner of the platform, in three sizes: mini (10), small
// (16) and regular (32). It turns while it is shown and stops when hidden; it
// lets clicks through to what lies under it.
class MSpinner : public QWidget
{
    Q_OBJECT

public:
    enum class Size { Mini, Small, Regular };

    explicit MSpinner(Size size = Size::Small, QWidget *parent = nullptr);

    void setColor(const Color &color);
    Color color() const { return ink; }
    static int diameter(Size size);
    qreal phase() const { return turn; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    Size kind;
    Color ink;
    qreal turn = 0;
    QVariantAnimation *spin;
};
