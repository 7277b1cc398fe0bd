#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Desktop/Components/MHandButton.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MText;

// The overview pieces of the home screen: a figure tile, a drop-down choice pill
// and the monthly income bar chart.

// A figure tile: its label, an optional note, the figure; clickable only with an action.
class MTile : public MHandButton
{
    Q_OBJECT

public:
    MTile(const QString &label, const std::optional<QString> &meta, const QString &value,
          std::function<void()> action, bool metaBelow = false, QWidget *parent = nullptr);

    // Shows other texts in the same tile.
    void setContent(const QString &label, const std::optional<QString> &meta, const QString &value);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A capsule with a text and a chevron that opens a menu of options (key, label).
// A reader hears a pop-up choice named by what it chooses (the Hebrew source
// text `name`), whose value is the text it shows, and is told when that changes.
class MChoicePill : public MHandButton
{
    Q_OBJECT

public:
    MChoicePill(const QString &name, QList<QPair<QString, QString>> options, std::function<void(QString)> pick,
                QWidget *parent = nullptr);

    Speaks speaks() const override { return Speaks::comboBox; }
    QString spokenName() const override;
    QString spokenValue() const override;

    QSize sizeHint() const override;
    const QString &label() const { return text; }
    void setText(const QString &text);
    // Runs the pick of the option with this key, as the menu does.
    void choose(const QString &key);
    const QList<QPair<QString, QString>> &options() const { return opts; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString name;
    QString text;
    QList<QPair<QString, QString>> opts;
    std::function<void(QString)> pick;
};

// Bars of the monthly amounts, oldest on the left whatever the interface
// direction, the current month green, the axis on the right; the bar under the
// pointer shows its month and amount.
class MBarChart : public QWidget
{
    Q_OBJECT

public:
    MBarChart(QList<YearMonth> months, QList<Decimal> values, QWidget *parent = nullptr);

    // Other months and amounts in the same chart.
    void setData(QList<YearMonth> months, QList<Decimal> values);

    std::optional<qsizetype> hover() const { return hovered; }
    double top() const;
    // What a reader hears: each month with its amount, as the pointer shows them.
    QString spokenMonths() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF plot() const;

    QList<YearMonth> months;
    QList<double> values;
    QList<Decimal> amounts;
    std::optional<qsizetype> hovered;
};
