#include "Mac/Editor/EditorStandIns.h"

#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/TypeScale.h"
#include "Mac/Palette.h"

#include <QPainter>
#include <QWidget>

#include <array>

namespace {

struct StandInStyle
{
    std::array<quint32, 6> tints{0xFF2F7FE0, 0xFF1E9E6A, 0xFF7A4FD6, 0xFFE0742F, 0xFFD63F6B, 0xFF2AA5B5};
    qreal letterShare = 0.42;
    Type::Face step = Type::footnote;
    int stepGap = 14;
};
constexpr StandInStyle STAND_IN;

class AvatarStandIn : public QWidget
{
public:
    AvatarStandIn(const QString &name, qint64 seed, int size, QWidget *parent)
        : QWidget(parent), letter(firstLetter(name)),
          tint(STAND_IN.tints[std::size_t(seed < 0 ? -seed : seed) % STAND_IN.tints.size()])
    {
        setFixedSize(size, size);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(tint));
        p.drawEllipse(rect());
        p.setPen(W::c().white.now());
        p.setFont(Kit::font(height() * STAND_IN.letterShare, Type::SEMIBOLD));
        p.drawText(rect(), Qt::AlignCenter, letter);
    }

private:
    QString letter;
    quint32 tint;
};

class StepsStandIn : public QWidget
{
public:
    StepsStandIn(int at, QWidget *parent) : QWidget(parent), current(at)
    {
        setMinimumHeight(int(STAND_IN.step.px * 2));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        static const std::array<const char16_t *, 4> names{u"סוג מסמך", u"לקוח", u"פרטים", u"מילוי המסמך"};
        QPainter p(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        qreal x = rtl ? width() : 0;
        for (int i = 0; i < int(names.size()); ++i) {
            const QString text = I18n::t(QString::fromUtf16(names[std::size_t(i)]));
            const QFont f = Kit::font(STAND_IN.step.px, i == current ? Type::SEMIBOLD : Type::REGULAR);
            p.setFont(f);
            p.setPen((i == current ? W::c().ink : W::c().muted).now());
            const qreal w = Kit::textWidth(text, f);
            const QRectF box(rtl ? x - w : x, 0, w, height());
            p.drawText(box, Qt::AlignVCenter, text);
            x += (rtl ? -1 : 1) * (w + STAND_IN.stepGap);
        }
    }

private:
    int current;
};

} // namespace

QWidget *standInAvatar(const QString &name, qint64 seed, int size, QWidget *parent)
{
    return new AvatarStandIn(name, seed, size, parent);
}

QWidget *standInSteps(int at, QWidget *parent)
{
    return new StepsStandIn(at, parent);
}
