#pragma once

#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QAbstractButton;
class QLineEdit;
QT_END_NAMESPACE

class MFieldHint;

// The search field of a desk bar: a magnifying glass, the field (12 px) and,
// while there is text, a clear button, on the control fill (radius 6), 24 high and
// 210 wide when there is room, never under 120. While the text is empty the hint
// lies over the field at 13.09 px (the kit's field hint). Every keystroke is
// passed on at once; the clear button and Escape (while the field has the focus)
// empty the text.
class MDeskSearch : public QWidget
{
    Q_OBJECT

public:
    explicit MDeskSearch(const QString &hint, QWidget *parent = nullptr);

    QString text() const { return value; }
    void setText(const QString &text);

    QLineEdit *edit() const { return line; }
    QAbstractButton *clearButton() const { return clear; }
    MFieldHint *hintView() const { return hint; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void store(const QString &text);
    void refresh();

    QString value;
    QLineEdit *line;
    QAbstractButton *clear;
    MFieldHint *hint;
};
