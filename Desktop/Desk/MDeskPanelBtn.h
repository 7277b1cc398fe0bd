#pragma once

#include "Shared/Icons.h"

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

// A full-width action button of a side panel, exactly 30 high, radius 7: the icon
// (14) and the translated title (13 px, weight 600, one line, cut when long),
// centred. Blue: white on blue. Danger: red ink on the grey fill. Otherwise ink on
// the grey fill. Blue wins over danger. Plain style.
class MDeskPanelBtn : public QAbstractButton
{
    Q_OBJECT

public:
    MDeskPanelBtn(const QString &title, bool blue, bool danger, std::optional<IconDef> icon,
                  std::function<void()> action, QWidget *parent = nullptr);

    QColor inkColor() const;
    QColor iconColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    bool isBlue;
    bool isDanger;
    std::optional<IconDef> glyph;
};
