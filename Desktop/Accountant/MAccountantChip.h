#pragma once

#include <QAbstractButton>
#include <QString>

#include <functional>

// A month chip of the accountant's bar, 24 high, 11 in from both ends: the title
// as given (never translated), 12 px, in a capsule. Chosen: white, bolder, on
// green (on blue for the older-months label, which also shows a chevron, and for
// the year-end page's years);
// otherwise on the raised fill in the secondary colour, blue while hovered. It
// keeps its natural size.
class MAccountantChip : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Look { month, older, year };

    MAccountantChip(const QString &title, bool on, Look look, std::function<void()> action, QWidget *parent = nullptr);

    QString title() const { return shown; }
    bool on() const { return chosen; }
    bool hovered() const { return over; }
    QColor inkColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString shown;
    bool chosen;
    Look look;
    bool over = false;
};
