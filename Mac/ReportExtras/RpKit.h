#pragma once

#include "Mac/Color.h"
#include "Shared/IconDef.h"

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

class MSpinner;

// Small pieces shared by the report and bank sheets.

// The text made to start right to left in Hebrew and Arabic (a right-to-left
// mark in front, unless it already starts with one); unchanged in other languages.
QString rpRtl(const QString &text);

// A word drawn as a link: the translated title at 0.85 × size and the given
// weight and colour, hand pointer, no chrome; a click runs the action.
class RpLinkWord : public QAbstractButton
{
    Q_OBJECT

public:
    RpLinkWord(const QString &title, qreal size, qreal weight, const Color &color, std::function<void()> action,
               QWidget *parent = nullptr);
    QString title() const { return source; }
    void setTitle(const QString &title);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont face() const;
    QString source;
    qreal size;
    qreal weight;
    Color ink;
};

// The grey capsule button of the report and bank sheets: an optional spinner and
// icon beside the translated title, on a raised white (dark: #2F3032) capsule.
// Disabled: drawn at 45 % and deaf; busy: deaf with a spinner.
class RpGreyBtn : public QAbstractButton
{
    Q_OBJECT

public:
    RpGreyBtn(const QString &title, std::function<void()> action, QWidget *parent = nullptr);
    void setIcon(std::optional<IconDef> icon);
    void setBusy(bool busy);
    bool busy() const { return isBusy; }
    void setDisabled(bool disabled);
    bool disabled() const { return isDisabled; }
    void setWide(bool wide);
    void setSmall(bool small);
    void setDanger(bool danger);
    QString title() const { return source; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void refresh();
    QFont face() const;
    qreal lead() const;
    QString source;
    std::optional<IconDef> glyph;
    bool isBusy = false;
    bool isDisabled = false;
    bool isWide = false;
    bool isSmall = false;
    bool isDanger = false;
    bool hover = false;
    MSpinner *spin;
};
