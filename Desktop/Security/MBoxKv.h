#pragma once

#include <QString>
#include <QWidget>

class MText;

// A key/value line of a boxed card: the translated label (12.75, secondary), a
// flexible space, then any value view; 16 at the sides, 12 above and below.
class MBoxKv : public QWidget
{
    Q_OBJECT

public:
    MBoxKv(const QString &label, QWidget *value, QWidget *parent = nullptr);

    MText *labelText() const { return key; }
    QWidget *valueView() const { return val; }

private:
    MText *key;
    QWidget *val;
};
