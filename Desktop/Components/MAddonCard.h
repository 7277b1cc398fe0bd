#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class MBtn;
class MTag;
class MText;

// One card of the add-on catalogue: a head row (an optional mark, the translated
// name in semibold, the orange "חדש" badge when new), the translated description
// wrapping below, and a bottom row with the status pill (green when on, grey
// otherwise), free space and the card's button. At least 150 high, as wide as its
// grid cell, on the card surface with corners of 12. A click outside the button
// runs the card's own action, when it has one; a reader on the button hears the
// card's name beside the button's words. The catalogue's add-ons and the two
// optional areas draw their cards with it.
class MAddonCard : public QWidget
{
    Q_OBJECT

public:
    struct Face
    {
        QString name;
        QString desc;
        bool isNew = false;
        QString pill;   // source text of the status
        bool on = false; // the pill in green
        QWidget *mark = nullptr; // drawn before the name
    };

    explicit MAddonCard(const Face &face, QWidget *parent = nullptr);

    // Puts the button at the bottom row's trailing end (none: no button).
    void setButton(MBtn *button);
    MBtn *button() const;
    MTag *pill() const { return status; }
    // Runs on a click on the card outside its button.
    void setClick(std::function<void()> action);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPointer<MBtn> btn;
    MText *title;
    MTag *status;
    std::function<void()> clicked;
};
