#pragma once

#include "Core/ui/expenses/ReceiptBatchLogic.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/TypeScale.h"

#include <QWidget>

// The capsules under a received paper's name. ExpMailChip shows a waiting
// paper's state in a tone: ready (blue), saved (green), another kind of paper
// (neutral grey) or something to fix (orange); a ready paper that may miss a
// page reads "חסר עמוד?" in orange. ExpMailTag is the orange tag with an
// exclamation mark in a circle ("נשמרה" for saved papers). Both translate their
// text when they paint and keep their natural size.
struct ExpMailChipStyle
{
    Type::Face text{10.2, Type::MEDIUM};
    int height = 19;
    int padH = 8;
    int tagLead = 7;
    int tagTrail = 8;
    int tagGap = 3;
    qreal markBox = 11;
    qreal markRing = 8.7;
    qreal markLine = 1.1;
    qreal markBar = 2.6;
    qreal markBarUp = 0.7;
    qreal markDot = 1.2;
    qreal markDotDown = 2.1;
};
const ExpMailChipStyle &EXP_MAIL_CHIP();

class ExpMailChip : public QWidget
{
    Q_OBJECT

public:
    ExpMailChip(DocState state, bool missing, QWidget *parent = nullptr);
    void set(DocState state, bool missing);

    static const Color &ok();
    static const Color &warn();
    static const Color &good();

    // The source text and the (background, text) colours drawn now.
    QString text() const;
    std::pair<Color, Color> colors() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DocState st;
    bool miss;
};

class ExpMailTag : public QWidget
{
    Q_OBJECT

public:
    explicit ExpMailTag(const QString &text, QWidget *parent = nullptr);
    QString text() const { return source; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
};
