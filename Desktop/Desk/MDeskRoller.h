#pragma once

#include <QString>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QAbstractButton;
QT_END_NAMESPACE

class MText;

// A label between a back arrow and a forward arrow, for stepping through periods
// (the page decides what a step is, and names the two steps, as Hebrew sources
// that a reader hears translated): 24 high on the control fill (radius 6), the
// label at least 96 wide so the arrows stay put between short labels. The back
// arrow always works; the forward arrow only while canNext, drawn at 35 %
// otherwise. Tab reaches each arrow and Space steps; a reader hears each arrow
// with the period shown as its description, told when it changes, and when the
// forward arrow turns off under the keyboard the back arrow takes it.
//
//     new MDeskRoller(monthLabel(shown), canNext, QStringLiteral("החודש הקודם"),
//                     QStringLiteral("החודש הבא"), [this] { … }, [this] { … });
class MDeskRoller : public QWidget
{
    Q_OBJECT

public:
    MDeskRoller(const QString &label, bool canNext, const QString &backName, const QString &forwardName,
                std::function<void()> prev, std::function<void()> next, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    void setCanNext(bool canNext);
    // Shows another period in the roller that `box` holds, if any: a page that
    // keeps its bar over a step (the keyboard stays on the arrow pressed).
    static void showIn(QWidget *box, const QString &label, bool canNext);
    bool canNext() const { return forwardOk; }
    QAbstractButton *backButton() const { return back; }
    QAbstractButton *forwardButton() const { return forward; }
    MText *labelText() const { return caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void describe();

    bool forwardOk;
    QAbstractButton *back;
    MText *caption;
    QAbstractButton *forward;
};
