#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Shared/IconDef.h"

#include <QString>

#include <functional>
#include <optional>

class MIcon;
class MSpinner;
class MText;

// The full-width red danger button: a white spinner while busy, an optional white
// icon and the translated title, centred on a fixed red (0xFFD93025) radius-7
// rectangle 42 high, brightened by 0.03 under the pointer. Busy blocks clicks but
// keeps the icon and title visible; no confirmation of its own.
class MRedBtn : public MHandButton
{
    Q_OBJECT

public:
    MRedBtn(const QString &title, std::optional<IconDef> icon, std::function<void()> action,
            QWidget *parent = nullptr);

    bool destroys() const override { return true; }
    bool busy() const { return isBusy; }
    void setBusy(bool busy);
    MSpinner *spinner() const { return spin; }
    MText *titleText() const { return label; }
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool isBusy = false;
    MSpinner *spin;
    MIcon *glyph = nullptr;
    MText *label;
};
