#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

class MText;

// The labelled one-line text field: an optional caption (11.73 px, secondary
// colour) 5 above a 42-high box with a thin rounded outline (radius 7) that turns
// 2 wide and blue while the field has focus. A click anywhere in the box focuses
// the field. The value is the caller's: text() and setText(), with textChanged()
// on every real change (user edits and owner writes alike).
//
// secure hides the characters; ltr marks left-to-right material (numbers,
// addresses); amount normalises every edit through amountText() before storing
// it (the box keeps what was typed; a secure field never normalises). Return runs
// the submit action once per press when there is one, and then goes no further
// (a sheet around the field does not press its own action as well).
class MField : public QWidget
{
    Q_OBJECT

public:
    explicit MField(std::optional<QString> label = std::nullopt, const QString &placeholder = QString(),
                    QWidget *parent = nullptr);

    QString text() const { return value; }
    void setText(const QString &text);
    QString placeholder() const { return hint; }
    void setPlaceholder(const QString &placeholder);
    bool secure() const { return isSecure; }
    void setSecure(bool secure);
    bool ltr() const { return isLtr; }
    void setLtr(bool ltr);
    bool amount() const { return isAmount; }
    void setAmount(bool amount);
    void setSubmit(std::function<void()> submit);

    bool focused() const { return hasFocusNow; }
    QLineEdit *edit() const { return line; }
    QWidget *box() const { return frame; }
    MText *caption() const { return cap; } // null without a label
    // Names the box for a reader where a label beside the field, not its own
    // caption, says what it holds (translated by the caller).
    void setSpokenName(const QString &name);
    // The outline as drawn now: its width and colour.
    qreal outlineWidth() const;
    QColor outlineColor() const;

Q_SIGNALS:
    void textChanged(const QString &text);
    void focusedChanged(bool focused);
    void submitted();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void edited(const QString &raw);
    QString stored(const QString &raw) const;
    void restyle();
    void nameBox();

    QString value;
    QString hint;
    bool isSecure = false;
    bool isLtr = false;
    bool isAmount = false;
    bool hasFocusNow = false;
    std::function<void()> submit;
    MText *cap = nullptr;
    QWidget *frame;
    QLineEdit *line;
};
