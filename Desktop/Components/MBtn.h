#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Shared/Icons.h"

#include <QString>

#include <functional>
#include <optional>

class MSpinner;

// The six looks of the standard button.
enum class MBtnKind { blue, grey, link, danger, ghost, plain };

// The standard button: an optional spinner, an optional icon and the translated
// title on one line, in reading order, in the look of its kind. Blue confirms,
// grey is secondary, ghost dismisses, danger destroys, link is inline text.
//
//     auto *save = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue);
//     save->setAction([this] { submit(); });
//
// busy shows the spinner and blocks clicks (at full opacity); disabled dims to
// 45 % and blocks clicks. wide stretches to the width offered; tall is the large
// size, at least 140 wide; small the compact one.
class MBtn : public MHandButton
{
    Q_OBJECT

public:
    explicit MBtn(const QString &title, MBtnKind kind = MBtnKind::grey, QWidget *parent = nullptr);
    MBtn(const QString &title, MBtnKind kind, std::function<void()> action, QWidget *parent = nullptr);

    QString title() const { return source; }
    void setTitle(const QString &title);
    MBtnKind kind() const { return look; }
    void setKind(MBtnKind kind);
    bool destroys() const override { return look == MBtnKind::danger; }
    bool small() const { return isSmall; }
    void setSmall(bool small);
    std::optional<IconDef> icon() const { return glyph; }
    void setIcon(std::optional<IconDef> icon);
    // A way back's arrow drawn where the icon goes, before the title and pointing
    // to the leading side, apart from the words a reader hears.
    bool backArrow() const { return arrowBack; }
    void setBackArrow(bool on);
    bool busy() const { return isBusy; }
    void setBusy(bool busy);
    // The button's own disabled flag (a disabled container also blocks it, without
    // the dimming). Hides QWidget::setDisabled on purpose.
    bool disabled() const { return isDisabled; }
    void setDisabled(bool disabled);
    bool wide() const { return isWide; }
    void setWide(bool wide);
    bool tall() const { return isTall; }
    void setTall(bool tall);

    // What is drawn now, for tests and the screens that measure: the caption's
    // pixel size, the caption colour, the fill (transparent when none) and
    // whether the raised white look is in force.
    qreal titleSize() const;
    QColor captionColor() const;
    QColor fillColor() const;
    bool raised() const;
    qreal opacity() const;
    // Where the spinner, the icon and the title lie (empty when absent).
    QRectF spinnerRect() const;
    QRectF iconRect() const;
    QRectF titleRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Metrics
    {
        qreal pad;
        qreal height; // 0: as high as the row
        qreal title;
        qreal icon;
    };
    Metrics metrics() const;
    struct Row
    {
        QRectF spinner;
        QRectF icon;
        QRectF title;
        QString text;
    };
    Row row() const;
    qreal contentWidth() const;
    qreal rowHeight() const;
    // Whether the icon's place is taken (by the icon or the back arrow).
    bool leads() const { return glyph || arrowBack; }
    void restyle();
    void applyEnabled();

    QString source;
    MBtnKind look;
    bool isSmall = false;
    std::optional<IconDef> glyph;
    bool arrowBack = false;
    bool isBusy = false;
    bool isDisabled = false;
    bool isWide = false;
    bool isTall = false;
    MSpinner *spinner;
};
