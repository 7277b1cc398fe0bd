#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class MCodeField;

// The owner's check state of the code.
enum class MCodeState { idle, checking, good, bad };

// The next code after an edit of the field: `raw` is the field's text now, `last`
// the code before, `bad` whether the boxes show a rejected code. What the edit
// inserted contributes its ASCII digits, appended; what it removed comes off the
// end. After a rejected code, new digits start a new code. At most six digits.
QString codeNext(const QString &raw, const QString &last, bool bad);

// Six boxes for a six-digit code, one digit each, taking the keyboard through one
// invisible field over the whole row. Every change passes through codeNext, so
// the code is always at most six ASCII digits, whether typed, pasted or deleted.
// The owner holds the code (code(), setCode(), codeChanged()) and the state, and
// decides when to verify; Return runs the submit action. The row runs left to
// right in every language.
class MCodeBoxes : public QWidget
{
    Q_OBJECT

public:
    explicit MCodeBoxes(const QString &label, QWidget *parent = nullptr);

    QString code() const { return value; }
    // An owner write: the field follows (clearing the code clears the field).
    void setCode(const QString &code);
    MCodeState state() const { return check; }
    void setState(MCodeState state);
    void setSubmit(std::function<void()> submit);

    MCodeField *field() const { return input; }
    // The index of the box marked as the current one.
    int currentBox() const;
    // Box i's rectangle, border width and border colour as drawn now.
    QRectF boxRect(int i) const;
    qreal borderWidth(int i) const;
    QColor borderColor(int i) const;
    QColor digitColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void codeChanged(const QString &code);
    void submitted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void edited(const QString &raw);
    std::optional<QColor> stateColor() const;

    QString value;
    MCodeState check = MCodeState::idle;
    std::function<void()> submit;
    MCodeField *input;
};
