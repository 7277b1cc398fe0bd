#pragma once

#include <QAbstractButton>
#include <QString>

// A check-box toggle of a desk bar: the filled check square in blue on a light
// blue fill when on, an empty square on the control fill when off, then the
// translated title (12 px). 24 high, 9 in from both ends, radius 6. A click flips
// the value. Plain style. It is a checkable button, so a reader hears a check box
// with its title and whether it is on, and is told when that changes.
class MDeskToggle : public QAbstractButton
{
    Q_OBJECT

public:
    MDeskToggle(const QString &title, bool on, QWidget *parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool on);
    QColor fillColor() const;
    QColor tickColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void onChanged(bool on);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
};
