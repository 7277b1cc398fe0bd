#pragma once

#include <QString>
#include <QWidget>

class MText;

// A key/value line of a soft box: a rule on top unless first, then the translated
// label (12.665, secondary), a flexible space and the value (12.665, weight 600).
// The value is translated and follows the language's direction, or, when ltr, is
// shown as given and laid out left to right.
class MSoftKv : public QWidget
{
    Q_OBJECT

public:
    MSoftKv(const QString &label, const QString &value, bool first, bool ltr, QWidget *parent = nullptr);

    MText *labelText() const { return key; }
    MText *valueText() const { return val; }
    bool hasRule() const { return ruled; }

private:
    MText *key;
    MText *val;
    bool ruled;
};
