#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Core/ui/cases/CaseTexts.h"
#include "Desktop/Components/MHandButton.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>

// A chip of a chip picker: the title (a Hebrew source, translated unless
// verbatim, as a lawyer's name is) on a capsule, green and white when chosen,
// soft otherwise.
class MCaseChoiceChip : public MHandButton
{
    Q_OBJECT

public:
    MCaseChoiceChip(const QString &title, bool chosen, bool verbatim = false, QWidget *parent = nullptr);

    bool chosen() const { return on; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString shownTitle() const;

    QString title;
    bool on;
    bool verbatim;
};

// A chip picker over a short list of (value, title) options, wrapping onto new
// rows; keeps no state: a click reports its option's value, also when chosen.
// Each chip is named "chip:" and its value.
class MCaseChoice : public QWidget
{
    Q_OBJECT

public:
    using Option = QPair<QString, QString>; // value, title

    MCaseChoice(const QList<Option> &options, const QString &selected, std::function<void(const QString &)> onSelect,
              bool verbatim = false, QWidget *parent = nullptr);

    const QString &selected() const { return chosen; }
    // Clicks the chip of that value, as the user would; false when there is none.
    bool pick(const QString &value);

private:
    QString chosen;
};

// An MCaseChoice named "choice".
QWidget *mlwChoice(const QList<QPair<QString, QString>> &options, const QString &selected,
                   std::function<void(const QString &)> onSelect);

// The preview of a document a sheet is about to make: the title with its chip,
// the lines (values always left to right), the total in shekels and a foot note,
// under a hairline.
QWidget *mlwDocCard(const QString &title, const QString &tag, CaseTone tone,
                    const QList<QPair<QString, QString>> &lines, const Decimal &total, const QString &foot);

// The labelled date field of the lawyers' sheets, on the card colour, without a
// lower bound.
QWidget *mlwDate(const QString &label, const LocalDate &date, std::function<void(LocalDate)> set);
