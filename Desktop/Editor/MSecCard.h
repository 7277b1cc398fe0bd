#pragma once

#include <QString>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE
class Color;

struct IconDef;

// The rounded card (radius 12, the card surface colour, no border or shadow) that
// holds each section of the editor page: content stacked from the top, leading
// aligned, no spacing, padded 30 at the top, bottom and trailing side and 53 on
// the leading side. The card's head (sectionHead) stands 35 further out, in the
// leading margin, so its tile sits outside the content and its title lines up
// with the fields below.
//
//     auto *card = new MSecCard(page);
//     card->setHead(sectionHead(QStringLiteral("פרטי מסמך *"), std::nullopt, Icons::Calendar(),
//                               W::c().secDetails));
//     card->content()->addWidget(fields);
class MSecCard : public QWidget
{
    Q_OBJECT

public:
    explicit MSecCard(QWidget *parent = nullptr);

    QVBoxLayout *content() const { return stack; }
    // Puts the head first in the card, 35 out into the leading margin.
    void setHead(QWidget *head);
    QWidget *head() const { return top; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void placeHead();
    void applyMargins();

    QVBoxLayout *stack;
    QWidget *top = nullptr;
    QWidget *headRoom = nullptr; // keeps the head's height in the stack
};

// The head that opens every card: a 28-square tile (the icon 16 in the tint on the
// tint at 14 %) and, 7 beside it, the translated title (14.025, 650) over
// the translated subtitle (11.73, label colour), 2 apart.
QWidget *sectionHead(const QString &title, const std::optional<QString> &sub, const IconDef &icon,
                     const Color &tint, QWidget *parent = nullptr);
