#pragma once

#include <QObject>

QT_BEGIN_NAMESPACE
class QWidget;
QT_END_NAMESPACE

// Shows the pointing hand over a widget while the widget is enabled and the hand
// is on; a disabled widget (itself or through a container) keeps the arrow.
// Owned by the widget it watches.
class PointingHand : public QObject
{
    Q_OBJECT

public:
    // Installs the hand on `view` (or switches an installed one); returns it.
    static PointingHand *apply(QWidget *view, bool on = true);

    bool on() const { return enabledHand; }
    void setOn(bool on);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit PointingHand(QWidget *view);
    void refresh();

    QWidget *view;
    bool enabledHand = true;
};
