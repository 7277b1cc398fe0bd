#pragma once

#include <QString>
#include <QWidget>

class MText;

// The floating bar of a list with picked rows: the page's text (shown unchanged,
// 12.665 px weight 600) with 12 after it, then the page's buttons 10 apart, on a
// capsule that is dark on a light screen and light on a dark one, with a soft
// shadow. 8 of padding, 22 on the leading side. It takes the size of its content;
// the page places it.
class MPickBar : public QWidget
{
    Q_OBJECT

public:
    explicit MPickBar(const QString &text, QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void addButton(QWidget *button);
    MText *label() const { return caption; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyMargins();

    MText *caption;
};
