#pragma once

#include <QString>
#include <QWidget>

class MText;

// A setting line: the translated title (13.09) over the translated sub text
// (11.73, muted, wrapped to its full height) at the leading side, any control at
// its own size at the trailing end; 11 above and below, none at the sides.
//
//     new MSettingRow(QStringLiteral("נעילת התקופה אחרי הדיווח"), QStringLiteral("…"), new MSwitch(on));
class MSettingRow : public QWidget
{
    Q_OBJECT

public:
    MSettingRow(const QString &title, const QString &sub, QWidget *control, QWidget *parent = nullptr);

    MText *titleText() const { return head; }
    MText *subText() const { return under; }
    QWidget *control() const { return trailing; }

private:
    MText *head;
    MText *under;
    QWidget *trailing;
};
