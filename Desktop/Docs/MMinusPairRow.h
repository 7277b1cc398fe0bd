#pragma once

#include "Core/data/records/Doc.h"
#include "Desktop/Components/MHandButton.h"

#include <QString>

#include <functional>

class MText;

// The row on a receipt's page that names the other receipt of its minus-receipt
// pair: on the minus receipt "מבטלת את <the receipt>", on the cancelled receipt
// "בוטלה ב<the minus receipt>", the name in the accent colour; under it the other
// receipt's date and this document's reason; a forward chevron at the trailing
// end. The whole card is one button: a click calls onOpen with the other's id.
class MMinusPairRow : public MHandButton
{
    Q_OBJECT

public:
    MMinusPairRow(Doc doc, MinusRef other, std::function<void(QString)> onOpen, QWidget *parent = nullptr);

    // The pieces as shown: the title before the name, the name, the title after
    // it, and the detail line.
    QString titleBefore() const { return before; }
    QString name() const { return otherName; }
    QString titleAfter() const { return after; }
    QString detail() const;

    // Whether the document is a minus receipt (a receipt whose paid total is below zero).
    static bool isMinus(const Doc &doc);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void compose();
    QRectF textBox(qreal width) const;

    Doc doc;
    MinusRef other;
    QString reason;
    QString before;
    QString otherName;
    QString after;
};
