#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

// The white rounded card (radius 12, no border, no shadow): its content stacked
// top to bottom with no spacing, `padding` inside on every side, as wide as
// offered. Content that cannot grow sits at the leading edge. It does not clip.
// Tab goes through a card's controls before those of the card beside it.
class MCard : public QWidget
{
    Q_OBJECT

public:
    explicit MCard(qreal padding, QWidget *parent = nullptr);

    void addWidget(QWidget *content);
    QVBoxLayout *contentLayout() const { return box; }
    qreal padding() const { return inset; }
    // The radius of every card's corners.
    static qreal cornerRadius();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal inset;
    QVBoxLayout *box;
};
