#pragma once

#include "Desktop/Style/Color.h"
#include "Shared/IconDef.h"

#include <QString>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

class MText;

// The titled box of the settings-like pages: a white (dark: #212121) card of radius
// 14 as wide as offered, with a header when it has a title (the lead view, else the
// icon on a 40 × 40 tile of the wash in the tint, then the translated title over
// the translated sub, then the trailing view at the trailing end), and the caller's
// rows below it, which bring their own padding and reach the card's edges.
//
//     auto *box = new MGroupBox(QStringLiteral("התקופה"), std::nullopt, Icons::BxCal(),
//                            MTint::blue().tint, MTint::blue().wash);
//     box->addContent(dates);
class MGroupBox : public QWidget
{
    Q_OBJECT

public:
    MGroupBox(std::optional<QString> title, std::optional<QString> sub, std::optional<IconDef> icon, const Color &tint,
           const Color &wash, QWidget *lead = nullptr, QWidget *trailing = nullptr, QWidget *parent = nullptr);

    void addContent(QWidget *content);
    QVBoxLayout *contentLayout() const { return body; }
    // The header's texts; null without a title (or without a sub).
    MText *titleText() const { return head; }
    MText *subText() const { return under; }
    QWidget *header() const { return top; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MText *head = nullptr;
    MText *under = nullptr;
    QWidget *top = nullptr;
    QVBoxLayout *body;
};

// The icon tile of a box's header: the icon at 22 in the tint on a 40 × 40 tile of
// the wash, radius 12.
class MGroupTile : public QWidget
{
    Q_OBJECT

public:
    MGroupTile(const IconDef &icon, const Color &tint, const Color &wash, QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconDef glyph;
    Color tint;
    Color wash;
};
