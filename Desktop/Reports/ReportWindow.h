#pragma once

#include "Desktop/Components/MScrimLayer.h"

#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QScrollArea;
class QVBoxLayout;
QT_END_NAMESPACE

class MHandButton;
class MText;

// The frame of a report sheet: a layer over the whole window (half-black) with a
// box in its middle, exactly `width` wide, on the grey of report sheets or the
// surface colour: the translated title with the close button, a rule, the body
// (as tall as its content up to the height left, then scrolling) and, when
// actions are given, a rule and the actions centred under it.
//
// The body's limit is the layer's height less 206 with actions (92 without), kept
// within 160…620. The close button, Escape and a click on the dimmed area call
// onClose, once per click or key; the frame never removes itself.
//
//     auto *frame = new ReportWindow(QStringLiteral("דוח מע״מ"), 520, true, [=] { close(); }, window());
//     frame->setContent(body);
//     frame->setActions(buttons);
class ReportWindow : public MScrimLayer
{
    Q_OBJECT

public:
    ReportWindow(const QString &title, qreal width, bool grey, std::function<void()> onClose, QWidget *layer);

    void setContent(QWidget *content);
    void setActions(QWidget *actions);
    bool hasActions() const { return footer != nullptr; }

    // The height the body may take now, and the parts tests look at.
    qreal bodyMaxHeight() const;
    QWidget *box() const { return card; }
    QScrollArea *scroll() const { return scroller; }
    MHandButton *closeButton() const { return closer; }
    MText *titleText() const { return head; }

protected:
    void follow() override;
    void fit() override;

private:
    qreal boxWidth;
    QWidget *card;
    QVBoxLayout *cardBox;
    MText *head;
    MHandButton *closer;
    QScrollArea *scroller;
    QWidget *body;
    QVBoxLayout *bodyBox;
    QWidget *secondRule = nullptr;
    QWidget *footer = nullptr;
};
