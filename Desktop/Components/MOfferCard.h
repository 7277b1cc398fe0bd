#pragma once

#include "Core/Task.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class AppModel;

class MBtn;
class MHandButton;
class MText;
class QHBoxLayout;

// The frame of a module offer on the home screen: one row on a card, in reading
// order: a title over the offer's sentence (taking the width left), an optional
// middle piece, then "הוספה" (blue, with its spinner while busy), "לא עכשיו" and
// the close icon. "לא עכשיו" and the close icon do the same: dismiss. The cards of
// each area fill in the title, the sentence and the actions.
class MOfferCard : public QWidget
{
    Q_OBJECT

public:
    struct Style
    {
        qreal titleSize = 13.175;
        qreal titleWeight = 700;
        qreal textSize = 11.73;
        int spacing = 16;
        int sideInset = 20;
        int edgeInset = 14;
        qreal radius = 12;
        int textLines = 6; // between title and sentence
        int closeFrame = 28;
        qreal closeIcon = 15;
    };

    MOfferCard(const Style &style, const QString &title, const QString &text, QWidget *parent = nullptr);

    // Between the text and the buttons (the cases card's steps).
    void setMiddle(QWidget *middle);
    void setOnAdd(std::function<void()> add);
    void setOnDismiss(std::function<void()> dismiss);
    void setBusy(bool busy);
    bool busy() const;

    // The add of an area's offer: runs the switch apart from the card (a successful
    // switch drops the offer, and the card with it), then `done`; a failure is told
    // with the server's words (else "לא נשמר. אפשר לנסות שוב.") and the card stays,
    // its add live again.
    static Task<void> accept(QPointer<MOfferCard> card, AppModel *app, std::function<Task<void>()> switchOn,
                             std::function<void()> done);

    MBtn *addButton() const { return add; }
    MBtn *laterButton() const { return later; }
    MHandButton *closeButton() const { return closer; }
    MText *textLine() const { return sentence; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style st;
    QHBoxLayout *row;
    MText *sentence;
    MBtn *add;
    MBtn *later;
    MHandButton *closer;
    std::function<void()> onAdd;
    std::function<void()> onDismiss;
};
