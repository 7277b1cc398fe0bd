#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

// The lawyers' chip picker: one chip per option, in order, in rows that wrap.
// The chip whose value is `selected` is filled with the accent and white text,
// the others stand on the light wash; when no option has that value no chip is
// selected. A click hands the chip's value to onSelect. Titles are Hebrew
// sources, translated when shown, unless `verbatim` (a lawyer's name).
class MLwChoice : public QWidget
{
    Q_OBJECT

public:
    using Option = QPair<QString, QString>; // value, title

    MLwChoice(QList<Option> options, QString selected, std::function<void(const QString &)> onSelect,
              bool verbatim = false, QWidget *parent = nullptr);

    const QString &selected() const { return chosen; }
    // Clicks the chip of that value, as the user would; false when there is none.
    bool pick(const QString &value);

private:
    QString chosen;
};
