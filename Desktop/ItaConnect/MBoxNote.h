#pragma once

#include <QString>
#include <QWidget>

// A note under the tax-authority box: the translated lead-in (11.9, weight 600),
// a space and the translated text (11.9), wrapped, on the warning fill (the error
// fill when crit), 12 at the sides and 10 above and below, radius 12.
class MBoxNote : public QWidget
{
    Q_OBJECT

public:
    MBoxNote(const QString &bold, const QString &text, bool crit, QWidget *parent = nullptr);

    QString plainText() const;
    bool critical() const { return crit; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString lead;
    QString body;
    bool crit;
};
