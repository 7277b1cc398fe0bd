#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Shared/IconDef.h"

#include <QString>

#include <functional>

// The icon of the receipt-cancelling action: a circle crossed by a diagonal.
const IconDef &VOID_ICON();

// A wide action button of the document page: the icon (20) and the translated
// title 8 apart, centred, on a raised pill 44 high that takes the width offered.
// danger draws icon and title in the red text colour; disabled blocks clicks and
// the hover brightening but keeps full opacity. A long title shrinks down to 80 %
// of its size before it is cut.
//
//   auto *copy = new DocActBtn(QStringLiteral("שכפול"), Icons::Copy(), false, false, [this] { duplicate(); });
class DocActBtn : public MHandButton
{
    Q_OBJECT

public:
    DocActBtn(const QString &title, const IconDef &icon, bool danger, bool disabled, std::function<void()> action,
              QWidget *parent = nullptr);

    QString title() const { return source; }
    bool danger() const { return isDanger; }
    bool disabled() const { return isDisabled; }
    void setDisabled(bool disabled);
    // What is drawn now: the label colour (icon and title) and the fill.
    QColor labelColor() const;
    QColor fillColor() const;
    // The title's pixel size at the current width (shrunk when it does not fit).
    qreal titleSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    IconDef glyph;
    bool isDanger;
    bool isDisabled;
};
