#pragma once

#include <QProxyStyle>

// The program's scroll bars: no arrows and no groove, only a rounded thumb in the
// palette's faint ink (muted while hovered or dragged), inset from the bar's
// edges. The bar keeps the platform style's width, so no layout moves. The
// platform's bars paint a gradient groove down their whole length, which on a
// page of 900 points cost more than the rest of a busy page's frame together.
struct ScrollBarStyle
{
    qreal inset = 3;     // between the thumb and the bar's edges
    int minThumb = 24;   // the shortest thumb, along the bar
};
inline constexpr ScrollBarStyle SCROLLBAR{};

// The platform's widget style, with the scroll bars above and the icons a menu
// bar asks for when it is made (its overflow button's arrows) read only when
// first drawn. Qt reads those icons through a file lookup that loads every
// image-format module on the system (a score of libraries, more than a megabyte
// resident, at every start), while the overflow button shows only when the menus
// do not fit.
//
//     QApplication::setStyle(new AppStyle);
class AppStyle : public QProxyStyle
{
    Q_OBJECT

public:
    AppStyle();

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget = nullptr) const override;
    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex *option, const QPoint &pos,
                                     const QWidget *widget = nullptr) const override;
};
