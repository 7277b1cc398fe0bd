#pragma once

#include "Desktop/Style/Color.h"

#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QFont;
class QPainter;
QT_END_NAMESPACE

// The round initial badge of a client without a logo: a circle `size` across on a
// two-colour gradient chosen from the name (clColor), with the name's initial
// (firstLetter) in white at its centre; a name without letters or digits draws
// the circle alone. The seed (the client's number, 0 when none) does not change
// the drawing. Fixed size; paint() draws the same into any square (table cells).
//
//     auto *badge = new MAvatar(client.name, client.number, 20);
//     MAvatar::paint(p, QRectF(x, y, 20, 20), client.name);
class MAvatar : public QWidget
{
    Q_OBJECT

public:
    struct Pair
    {
        Color from;
        Color to;
    };

    MAvatar(const QString &name, qint64 seed, qreal size, QWidget *parent = nullptr);

    QString name() const { return who; }
    void setName(const QString &name);
    qreal diameter() const { return across; }

    // The colour pair of a name, 1…6: h = h × 31 + each UTF-16 unit (mod 2^32),
    // then h mod 6 + 1.
    static int clColor(const QString &name);
    static const Pair &pair(int number);
    static void paint(QPainter &p, const QRectF &box, const QString &name);
    // The face of the initial in a circle `side` across.
    static QFont letterFont(qreal side);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString who;
    qint64 seed;
    qreal across;
};
