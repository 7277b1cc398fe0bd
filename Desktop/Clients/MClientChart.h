#pragma once

#include "Core/Decimal.h"
#include "Core/LocalDate.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"

#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

// The client overview's monthly bar chart: one column per month, the income bar
// and, when receipts are given, the receipts bar beside it; a value axis of two
// equal steps on the right and short month names below. The months always run
// from left to right, in every language; only the hover tip follows the
// language. It draws what it is given and keeps nothing but the hovered month.
//
//   auto *chart = new MClientChart(months, income, receipts); // receipts: nullopt for income only
//   chart->setFixedHeight(220);
class MClientChart : public QWidget
{
    Q_OBJECT

public:
    struct Style
    {
        qreal minWidth = 280;     // a narrower width is overdrawn, not squeezed
        qreal left = 10;          // plot's left edge
        qreal right = 52;         // room for the value labels
        qreal top = 14;           // plot's top
        qreal bottom = 26;        // room for the month labels
        qreal plotLeast = 1;      // the plot's height at its lowest
        qreal maxGap = 18;
        qreal pairGap = 4;        // between an income bar and its receipts bar
        qreal maxBar = 34;        // single bars
        qreal minBar = 3;
        qreal maxRadius = 4;
        qreal labelBox = 60;      // value labels end 6 from the right edge
        qreal labelCentre = 36;   // from the right edge
        qreal monthsFromBottom = 12;
        Type::Face label{12.1, Type::REGULAR};
        Type::Face tipHead = Type::caption.at(Type::SEMIBOLD);
        Type::Face tipLine = Type::caption;
        qreal tipLineGap = 2;
        qreal tipPadV = 8;
        qreal tipPadH = 11;
        qreal tipRadius = 8;
        qreal tipShadowBlur = 10;
        QPointF tipShadowDrop{0, 6};
        qreal tipEdge = 80;       // the tip's centre keeps this far from the sides
        qreal tipAbove = 34;
        qreal tipMinY = 30;
        Color income = W::c().blue;
        Color receipts = W::c().orange;
    };
    static const Style &style();

    MClientChart(QList<YearMonth> months, QList<Decimal> income, std::optional<QList<Decimal>> receipts,
                 QWidget *parent = nullptr);

    // The axis step for half the top value.
    static double niceStep(double x);
    // An axis label: thousands as "1,500K", smaller values as whole numbers.
    static QString k(double v);

    // The placed tip of month i: its lines, its centre and its direction.
    struct Tip
    {
        QStringList lines; // month and year, income, receipts when the month has them
        QPointF centre;
        bool rtl = false;
    };
    std::optional<Tip> tip(int i, const QList<double> &inc, const QList<double> &rec) const;
    // What a reader hears: each month's tip, its month, income and receipts.
    QString spokenMonths() const;

    // The placement of everything for the current size.
    struct Layout
    {
        qreal width = 0;      // at least Style::minWidth
        qreal height = 0;
        qreal plotHeight = 0;
        qreal baseline = 0;
        qreal column = 0;
        qreal bar = 0;
        double step = 0;
        double axisTop = 0;
        qreal yOf(double v) const;
    };
    Layout layout() const;

    std::optional<int> hover() const { return hovered; }
    bool hasReceipts() const { return receipts.has_value(); }
    QList<double> incomeNumbers() const;
    QList<double> receiptsNumbers() const; // empty when receipts are absent
    // The outline of a bar with both top corners rounded.
    static QPainterPath barPath(const QRectF &bar);
    static qreal cornerRadius(qreal width, qreal height);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHover(std::optional<int> at);

    QList<YearMonth> months;
    QList<Decimal> income;
    std::optional<QList<Decimal>> receipts;
    std::optional<int> hovered;
};
