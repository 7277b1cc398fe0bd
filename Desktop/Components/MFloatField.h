#pragma once

#include "Desktop/Style/Color.h"

#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

// The one-line text field of the data-entry forms, in the floating-label frame
// (FloatFrame): the label always on the top border, over `bg` (the colour of the
// surface the field sits on), no placeholder; the outline turns 2 wide and blue
// while the field has focus. The value is the caller's: text() and setText(), with
// textChanged() on user edits.
//
// amount centres the text; ltr keeps it at the left edge in right-to-left
// languages (numbers, codes, addresses). onBlur runs on Return (the focus stays)
// and when the focus leaves. onTab, when given, takes the Tab key while the field
// has focus (MTabOrder::take): a forward Tab runs it instead of moving, Shift-Tab
// still moves back; the claim is given back when the focus leaves, when the field
// is hidden or destroyed, and when it gains focus again without onTab. Disabled
// (a field the user has no right to change), it reads greyed: muted text on a
// washed box.
//
//     auto *qty = new MFloatField(QStringLiteral("כמות"), W::c().card, card);
//     qty->setAmount(true);
//     qty->setOnTab([=] { price->setFocused(true); });
class MFloatField : public QWidget
{
    Q_OBJECT

public:
    MFloatField(QString label, Color bg, QWidget *parent = nullptr);
    ~MFloatField() override;

    QString label() const { return caption; }
    void setLabel(const QString &label);
    QString text() const;
    void setText(const QString &text);
    void setBg(const Color &bg);
    bool amount() const { return isAmount; }
    void setAmount(bool amount);
    bool ltr() const { return isLtr; }
    void setLtr(bool ltr);
    void setOnBlur(std::function<void()> onBlur);
    void setOnTab(std::function<void()> onTab);

    // Focus as the caller's binding: reads and moves the field's focus.
    bool focused() const { return hasFocusNow; }
    void setFocused(bool focused);
    const QUuid &tabId() const { return tabKey; }
    QLineEdit *edit() const { return line; }
    qreal outlineWidth() const;
    QColor outlineColor() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString &text);
    void focusedChanged(bool focused);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusMoved(bool now);
    void placeLine();
    void nameBox();

    QString caption;
    Color surface;
    bool isAmount = false;
    bool isLtr = false;
    bool hasFocusNow = false;
    std::function<void()> blur;
    std::function<void()> tab;
    const QUuid tabKey = QUuid::createUuid(); // made once for the life of the field
    QLineEdit *line;
};
