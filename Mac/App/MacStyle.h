#pragma once

#include <QProxyStyle>

// The platform's widget style, with the icons a menu bar asks for when it is made
// (its overflow button's arrows) read only when first drawn. Qt reads those
// icons through a file lookup that loads every image-format module on the system
// (a score of libraries, more than a megabyte resident, at every start), while
// the overflow button shows only when the menus do not fit.
//
//     QApplication::setStyle(new MacStyle);
class MacStyle : public QProxyStyle
{
    Q_OBJECT

public:
    MacStyle();

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
