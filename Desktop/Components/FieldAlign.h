#pragma once

#include <QObject>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

// Aligns a one-line field's text by the interface language. With `center` the
// text is centred and nothing else changes. Otherwise the field's own direction
// is set, left to right in a Hebrew or Arabic interface for an ordinary field and
// right to left otherwise, and its text is put on that direction's trailing side:
// in Hebrew and Arabic an ordinary field holds its text at the right and an `ltr`
// field at the left; in English and Russian every field holds it at the left. The
// characters keep their own writing direction. It follows the language at the
// next paint after a switch.
class FieldAlign : public QObject
{
    Q_OBJECT

public:
    ~FieldAlign() override = default;
    void apply();
    bool ltr() const { return leftToRight; }
    bool center() const { return centred; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend FieldAlign *fieldAlign(QLineEdit *field, bool ltr, bool center);
    FieldAlign(QLineEdit *field, bool ltr, bool center);

    QLineEdit *field;
    bool leftToRight;
    bool centred;
};

// Installs (or updates) the alignment of a field; owned by the field.
FieldAlign *fieldAlign(QLineEdit *field, bool ltr, bool center);
