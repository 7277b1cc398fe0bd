#pragma once

#include <QLayout>
#include <QList>
#include <QPoint>
#include <QSize>

#include <optional>

// The kit's one wrapping layout: lays small widgets (typically chips) out in rows,
// in order, starting a new row when the next one does not fit the width. Each
// widget keeps its ideal size (sizeHint), never less; one spacing separates
// neighbours in a row and neighbouring rows; every row starts at the leading edge
// and its widgets hang from the row's top. Measured without a width, the layout
// assumes 400 pixels; placed, it uses the width it is given, so rows may break
// differently from the measurement. Under a right-to-left parent the positions
// are mirrored (Qt mirrors only its own layouts). Contents margins frame the rows;
// the layout's minimum is its widest chip, so its row may narrow and wrap.
//
//   auto *flow = new MChipsFlow(8, row);
//   flow->addWidget(chip);
class MChipsFlow : public QLayout
{
public:
    static constexpr int DEFAULT_WIDTH = 400;

    explicit MChipsFlow(int spacing, QWidget *parent = nullptr);
    ~MChipsFlow() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    void setGeometry(const QRect &rect) override;

    // Widgets lower than their row centred on the row's middle instead of hanging
    // from its top (the guide's chips).
    void setCentredRuns(bool centred) { centredRuns = centred; }

    // The walk both use: each size's top-leading offset for the available width
    // (none: DEFAULT_WIDTH), and the size the rows need (width capped at it).
    struct Flow
    {
        QList<QPoint> positions;
        QSize size;
    };
    static Flow flow(const QList<QSize> &sizes, int spacing, std::optional<int> width);

private:
    QList<QSize> ideals() const;

    int gap;
    bool centredRuns = false;
    QList<QLayoutItem *> items;
};
