#pragma once

#include "Desktop/Components/MHandButton.h"

// How much of what a pick box stands for is picked.
enum class MPickState { off, some, on };

// The tri-state pick box at the start of a pickable row or a group header: a
// 17 × 17 square (always drawn left to right, so the tick is never mirrored)
// centred in a 44 × 40 frame that takes clicks as a whole. off: a white square
// with a grey border; some: a blue square with a white dash; on: a blue square
// with a white tick. Disabled: no clicks, 45 % opacity. The page owns the
// selection and derives the state; a click only runs the action.
class MPickBox : public MHandButton
{
    Q_OBJECT

public:
    explicit MPickBox(MPickState state = MPickState::off, QWidget *parent = nullptr);

    MPickState state() const { return pick; }
    void setState(MPickState state);
    bool disabled() const { return isDisabled; }
    void setDisabled(bool disabled);
    // "נבחר", "חלק נבחרו" or "לא נבחר", translated.
    QString stateText() const;
    // What the box picks, in the row's own words (already in the interface's
    // language), which a reader hears before its state: the boxes of a list all
    // say "בחירה". Empty: the state alone.
    void setAbout(const QString &words);
    QRectF squareRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void describe();

    MPickState pick;
    QString about;
    bool isDisabled = false;
};
