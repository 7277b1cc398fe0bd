#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// Stand-ins for views that the client screens deliver: the wizard draws with
// them until those land, and names each one so that the swap is a rename.

// The client's round badge: a circle in the avatar colour with the name's
// initial in white (the client screens' MAvatar replaces it).
class WizBadge : public QWidget
{
    Q_OBJECT

public:
    WizBadge(const QString &name, qreal size, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString name;
    qreal diameter;
};
