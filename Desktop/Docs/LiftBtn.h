#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

#include <functional>
#include <optional>

class MSpinner;

// A compact raised text button: an optional small spinner (while busy) and the
// translated title, 6 apart, on a raised pill 36 high (30 when small), padded 16
// (13) at the sides and at least minWidth wide when given. busy and disabled
// block clicks; only disabled dims it (to 45 %) and stops the hover brightening.
class LiftBtn : public MHandButton
{
    Q_OBJECT

public:
    LiftBtn(const QString &title, bool small, bool busy, bool disabled, std::optional<qreal> minWidth,
            std::function<void()> action, QWidget *parent = nullptr);

    QString title() const { return source; }
    bool busy() const { return isBusy; }
    bool disabled() const { return isDisabled; }
    void setBusy(bool busy);
    void setDisabled(bool disabled);
    qreal opacity() const;
    QColor fillColor() const;
    MSpinner *spinner() const { return spin; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QString source;
    bool isSmall;
    bool isBusy;
    bool isDisabled;
    std::optional<qreal> least;
    MSpinner *spin;
};
