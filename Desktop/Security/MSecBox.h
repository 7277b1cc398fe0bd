#pragma once

#include "Desktop/Security/SecKit.h"

#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

class MSecTile;
class MText;

// The titled settings box of the security cards: a full-width card (radius 14)
// with a head row (the icon tile, the translated title at 14.025/700 and the
// translated sub-line at 11.22) and the content stacked below it without spacing.
class MSecBox : public QWidget
{
    Q_OBJECT

public:
    MSecBox(const QString &title, const QString &sub, const IconDef &icon, const SecKit::Tint &tint,
            QWidget *parent = nullptr);

    void addContent(QWidget *content);
    QVBoxLayout *contentLayout() const { return body; }
    MText *titleText() const { return head; }
    MText *subText() const { return note; }
    void setSub(const QString &sub);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MText *head;
    MText *note;
    QVBoxLayout *body;
};
