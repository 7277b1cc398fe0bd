#pragma once

#include <QString>
#include <QWidget>

class MText;

// A small text in a tone ("ok", "warn", "crit", anything else plain): for now the
// text alone in the tone's colour.
class MToneChip : public QWidget
{
    Q_OBJECT

public:
    MToneChip(const QString &text, const QString &tone, QWidget *parent = nullptr);
    void set(const QString &text, const QString &tone);

private:
    MText *label;
};
