#pragma once

#include <QString>
#include <QWidget>

class MText;

// The value about to be replaced: the translated label, a flexible space and the
// value as given, left to right. Dark: a 0xFF2A2A2A panel (radius 10) with 14 at
// the sides; light: no panel and no side padding, a rule along its top.
class MDialogCurrent : public QWidget
{
    Q_OBJECT

public:
    MDialogCurrent(const QString &label, const QString &value, QWidget *parent = nullptr);

    MText *labelText() const { return key; }
    MText *valueText() const { return val; }
    bool filled() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    MText *key;
    MText *val;
};
