#pragma once

#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QPlainTextEdit;
QT_END_NAMESPACE

// The multi-line plain-text editor of notes, remarks and reasons: Rubik at the
// nominal size × 0.85, weight 400, in the palette's ink, laid out right to left
// when the interface language is Hebrew or Arabic. It has no border, background,
// placeholder or padding of its own: the screen gives it those.
//
// It keeps in step with a string its owner holds: setText() brings in a value
// from outside (the whole text is replaced only when it differs, so the caret,
// the selection and the undo history survive an unchanged value), and every
// edit that changes the text is reported once by textChanged(). Pasted text
// loses its styling; quotes and dashes stay as typed.
//
//     auto *notes = new MTextBox(client.notes, 15.4, this);
//     connect(notes, &MTextBox::textChanged, this, [this](const QString &t) { model.setNotes(t); });
class MTextBox : public QWidget
{
    Q_OBJECT

public:
    explicit MTextBox(const QString &text = {}, qreal size = 15.4, QWidget *parent = nullptr);

    QString text() const { return bound; }
    // A value from outside: replaces the text and restyles it when it differs from
    // what the box shows; otherwise only checks the reading direction. No signal.
    void setText(const QString &text);

    qreal textSize() const { return size; }
    void setTextSize(qreal size);

    // Whether the styling last applied was right to left.
    bool rtl() const { return isRtl; }
    // Left to right in every language (English texts); otherwise the interface's.
    void setLtr(bool ltr);
    // Brings the direction in line with the interface language, restyling only
    // when it changed, and names the editor by the box's accessible name (what
    // its owner calls it). Runs on show and on a language-change event too.
    void refresh();

    QPlainTextEdit *editor() const { return edit; }

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void style();
    void edited();

    QPlainTextEdit *edit;
    QString bound;
    qreal size;
    bool isRtl = false;
    bool forceLtr = false;
};
