#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLineEdit;
QT_END_NAMESPACE

// The placeholder of the view kit's text fields: one line of muted text over the
// field, at its leading edge (the right in right-to-left languages), shown while
// the field is empty. It lets every click through to the field underneath.
//
//     MFieldHint::attach(searchField, QStringLiteral("חיפוש"));   // follows the text
// or, for a field that is not a QLineEdit:
//     auto *hint = new MFieldHint(field, QStringLiteral("חיפוש"));
//     hint->setShow(text.isEmpty());
class MFieldHint : public QWidget
{
    Q_OBJECT

public:
    // The nominal size the callers give (15.4, drawn at 13.09).
    static constexpr qreal DEFAULT_SIZE = 15.4;

    // A child of field covering it (less margins); hint is the Hebrew source text.
    MFieldHint(QWidget *field, const QString &hint, qreal size = DEFAULT_SIZE);

    // A hint over a line edit, shown exactly while its text is empty, inset by the
    // line edit's own text margins.
    static MFieldHint *attach(QLineEdit *field, const QString &hint, qreal size = DEFAULT_SIZE);

    void setShow(bool show);
    bool shown() const { return show; }
    void setHint(const QString &hint);
    // Room kept free on each side of the field's contents (physical sides).
    void setInsets(const QMargins &insets);

    // Paints one line of I18n::t(hint) into r: Rubik at size × 0.85, weight 400, in
    // the palette's muted colour, elided at its end, at the leading edge.
    static void paint(QPainter &p, const QRect &r, const QString &hint, qreal size, Qt::LayoutDirection dir);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();
    void nameField();

    QPointer<QWidget> field;
    QString hint;
    qreal size;
    bool show = true;
    QString named; // the name the hint gave its field, taken back when the hint changes
    QMargins insets;
};
