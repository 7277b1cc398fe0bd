#pragma once

#include "Mac/Components/MHandButton.h"

#include <QString>

#include <functional>
#include <optional>

class MSpinner;

// The compact raised text button of the document sheets: an optional spinner and
// the translated title (600, primary text) on one line over the raised pill.
// 36 high with 16 at the sides, or 30 and 13 when small; at least minWidth wide
// when given, else as wide as its label. Hovered and not disabled it brightens
// (also while busy); busy shows the spinner and blocks clicks at full opacity;
// disabled dims to 45 % and blocks clicks.
//
//     auto *go = new LiftBtn(plan.action, false, [this] { link(); });
//     go->setMinWidth(120);
class LiftBtn : public MHandButton
{
    Q_OBJECT

public:
    LiftBtn(const QString &title, bool small, std::function<void()> action, QWidget *parent = nullptr);

    QString title() const { return source; }
    void setTitle(const QString &title);
    bool small() const { return isSmall; }
    bool busy() const { return isBusy; }
    void setBusy(bool busy);
    bool disabled() const { return isDisabled; }
    void setDisabled(bool disabled);
    std::optional<qreal> minWidth() const { return least; }
    void setMinWidth(std::optional<qreal> width);

    // What is drawn now: the opacity, the brightening of the pill, the shown title.
    qreal opacity() const;
    qreal brightening() const;
    QString shownTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    QRectF spinnerBox() const;

    QString source;
    bool isSmall;
    bool isBusy = false;
    bool isDisabled = false;
    std::optional<qreal> least;
    MSpinner *spinner;
};
