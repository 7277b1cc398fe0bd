#pragma once

#include <QLayout>
#include <QList>
#include <QWidget>

// The adaptive form grid: as many columns of at least 400 as fit, 16 apart, rows
// 16 apart, sharing the width equally; cells fill the columns in reading order,
// row by row, each at the top of its cell. A width under 816 gives one column,
// 816 to 1231 two, 1232 to 1647 three. A grid of cards gives its own least column
// width and gap.
class MFormCols : public QWidget
{
    Q_OBJECT

public:
    explicit MFormCols(QWidget *parent = nullptr);
    MFormCols(qreal minColumn, qreal gap, QWidget *parent = nullptr);

    void addWidget(QWidget *cell);
    // The number of columns and their width for an available width.
    static int columnsFor(qreal width);
    static qreal columnWidth(qreal width);
    static int columnsFor(qreal width, qreal minColumn, qreal gap);
    static qreal columnWidth(qreal width, qreal minColumn, qreal gap);
};

// The layout behind MFormCols.
class MFormColsLayout : public QLayout
{
    Q_OBJECT

public:
    explicit MFormColsLayout(QWidget *parent = nullptr);
    MFormColsLayout(qreal minColumn, qreal gap, QWidget *parent);
    ~MFormColsLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override;

private:
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> items;
    qreal minColumn;
    qreal gap;
};
