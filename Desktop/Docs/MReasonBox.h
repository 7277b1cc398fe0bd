#pragma once

#include <QString>
#include <QWidget>

class MText;
class MTextBox;

// The reason field of the receipt-cancelling sheets: a multi-line box (text size
// 15.4, 8 inside on every side) framed by a 1-point faint line with corners of 7,
// with the translated placeholder in its top leading corner while it is empty
// (clicks pass through it). The reason never holds more than MAX user-perceived
// characters: a longer text, typed or pasted, is cut to its first MAX.
class MReasonBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr qsizetype MAX = 300;

    MReasonBox(const QString &placeholder, int height, QWidget *parent = nullptr);

    QString text() const { return reason; }
    void setText(const QString &text);
    MTextBox *box() const { return edit; }
    MText *placeholder() const { return hint; }

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void take(const QString &text);
    void place();

    QString reason;
    MTextBox *edit;
    MText *hint;
};
