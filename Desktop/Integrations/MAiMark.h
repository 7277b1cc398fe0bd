#pragma once

#include <QString>
#include <QWidget>

// The letter mark of an AI app: a square of the given side with continuous
// corners (radius side × 11 / 40) in the app's colour, the same in light and dark,
// and its letters in white at weight 700: "C" Claude, "Ch" ChatGPT or OpenAI,
// "Ge" Gemini or Google, "Gr" Grok or xAI, else the name's first letter ("A"
// for a blank name) on slate.
class MAiMark : public QWidget
{
    Q_OBJECT

public:
    MAiMark(const QString &app, int side, QWidget *parent = nullptr);

    QString letters() const { return text; }
    QColor fill() const;
    QSize sizeHint() const override { return QSize(side, side); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString text;
    QString brand;
    int side;
};
