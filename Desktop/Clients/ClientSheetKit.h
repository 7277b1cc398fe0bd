#pragma once

#include "Desktop/Style/Color.h"

#include <QString>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

class MField;
class MText;
struct IconDef;
namespace Type {
struct Face;
}

// The soft look the client sheets share (new client, the inactive-twin dialog,
// the card form): their own colours, a titled box with a tinted icon tile and a
// labelled field with a warning line and focus requests. The sheet itself is the
// kit's MSheet and the soft capsule button the document sheets' LiftBtn.
namespace MClientLook {

struct Tint
{
    Color strong; // the icon
    Color wash;   // the tile behind it
};

const Color &sheet();
const Color &box();
const Tint &blue();
const Tint &green();
const Tint &violet();
const Tint &rose();
const Color &chip();
const Color &pop();
const Color &ring(); // no ring in the dark appearance
const Color &track();

} // namespace MClientLook

// Hover help: the translated text, or none when the text is missing or empty.
void clientTip(QWidget *view, const std::optional<QString> &text);

// A titled box of a form: a 40 × 40 tile with the icon in the tint's strong colour
// on its wash, the translated title beside it, then the caller's rows 14 apart.
class MFormBox : public QWidget
{
    Q_OBJECT

public:
    MFormBox(const IconDef &icon, const MClientLook::Tint &tint, const QString &title, QWidget *parent = nullptr);

    void add(QWidget *row);
    QVBoxLayout *rows() const { return body; }
    MText *titleText() const { return head; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MText *head;
    QVBoxLayout *body;
};

// A labelled field of a client form: the kit's MField with, under it, an optional
// warning line in the danger red. Every change of the focus request counter asks
// for the keyboard focus; autofocus takes it as the field is first shown.
class MClientField : public QWidget
{
    Q_OBJECT

public:
    MClientField(std::optional<QString> label, const QString &placeholder, bool ltr, QWidget *parent = nullptr);

    MField *field() const { return input; }
    QString text() const;
    void setText(const QString &text);
    void setLabel(const QString &label);
    void setPlaceholder(const QString &placeholder);
    // The warning under the field; none hides it.
    void setBelow(const std::optional<QString> &below);
    std::optional<QString> below() const { return warning; }
    MText *belowText() const { return under; }
    void setFocusAsk(int ask);
    void setAutofocus(bool on);

Q_SIGNALS:
    void textChanged(const QString &text);
    void focusedChanged(bool focused);

protected:
    void showEvent(QShowEvent *event) override;

private:
    MField *input;
    MText *under;
    std::optional<QString> warning;
    int ask = 0;
    bool autofocus = false;
    bool shownOnce = false;
};
