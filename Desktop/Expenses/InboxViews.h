#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Components/TypeScale.h"
#include "Shared/IconDef.h"

#include <QMargins>

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLayout;

class AppModel;
class MBtn;
class MInfoButton;
class MText;
class QVBoxLayout;


// The small views the two intake sheets (mailbox and WhatsApp) share. Every text
// they take is a Hebrew source text; the view translates it itself.
//
//     auto *tip = new InboxTip({QStringLiteral("קובצי PDF…")}, {QStringLiteral("קישורים…")});
//     auto *row = new InboxRow(Icons::Mail(), QStringLiteral("מעבירים חשבונית…"), QStringLiteral("גם…"));
//     auto *link = new InboxLink(QStringLiteral("העתקה"), 13.2, [this] { copyCode(); });

// What is read and what is not: two headings, each over its lines as bullets. A
// line wraps and is never cut; an empty list leaves its heading alone.
class InboxTip : public QWidget
{
    Q_OBJECT

public:
    InboxTip(const QStringList &reads, const QStringList &notRead, QWidget *parent = nullptr);

    // The lines as drawn now (bullet and translated text).
    QStringList shownLines() const;

private:
    QList<MText *> lines;
};

// One explanatory row: a 20-point outline icon, then the title over an optional
// second line, with 4 points at the sides and 11 above and below.
class InboxRow : public QWidget
{
    Q_OBJECT

public:
    InboxRow(const IconDef &icon, const QString &title, const std::optional<QString> &sub = std::nullopt,
             QWidget *parent = nullptr);

    MText *titleText() const { return head; }
    MText *subText() const { return second; } // null without a second line

private:
    MText *head;
    MText *second = nullptr;
};

// A text-only link: the translated title at size × 0.85, semibold, in the link
// colour; a click runs the action.
class InboxLink : public MHandButton
{
    Q_OBJECT

public:
    InboxLink(const QString &title, qreal size, std::function<void()> action, QWidget *parent = nullptr);

    QString title() const { return source; }
    qreal textSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont textFont() const;

    QString source;
    qreal nominal;
};

// Puts a text alone on the clipboard (what it held before is gone) and shows the
// toast, a Hebrew source text the toast view translates.
void inboxCopy(AppModel &app, const QString &text, const QString &toast);

// The footer of an intake sheet's question: "no" and "yes" side by side, half the
// width each, across the footer of a sheet that wide (its padding of 18 on both sides).
QWidget *inboxAskRow(MBtn *no, MBtn *yes, int gap, qreal sheetWidth);

// The title's "what is read and what is not" button, its tip listing both.
MInfoButton *inboxReadsInfo(const QStringList &reads, const QStringList &notRead);

// The business's name in the intake texts: the trade name, else the legal name
// when the trade name is blank; empty without a current business.
QString inboxBusinessName(const AppModel &app);

// Shows a sheet body's new widgets now rather than on the next turn of the event
// loop, so that the sheet measures the new body (wrapped texts change their heights
// with it), and asks the body's holder to lay out again once they are placed.
void inboxShowNow(QLayout *box, QWidget *body);

// A filled rounded box around its content (the intake sheets' address, code,
// warning and number boxes): fill, corner radius and inner margins.
class InboxBox : public QWidget
{
    Q_OBJECT

public:
    InboxBox(const Color &fill, qreal radius, const QMargins &inset, QWidget *parent = nullptr);

    QLayout *inner() const { return layout(); }
    QColor fill() const { return paper; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Color paper;
    qreal corner;
};

// A 16-point chevron, turned half round while open (a disclosure's state).
class InboxChevron : public QWidget
{
    Q_OBJECT

public:
    InboxChevron(const Color &tint, QWidget *parent = nullptr);

    bool open() const { return turned; }
    void setOpen(bool open);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Color tint;
    bool turned = false;
};

// The sheets' texts: a translated text (wrapped unless wrap is false), the same
// shown as given, and a column layout with no margins.
namespace Inbox {
MText *text(const QString &source, const Type::Face &face, const Color &color, QWidget *parent, bool wrap = true);
MText *verbatim(const QString &shown, const Type::Face &face, const Color &color, QWidget *parent, bool wrap = true);
QVBoxLayout *column(QWidget *w, int spacing);
// The widget at the top of a column of its own: top-aligned in a row without an
// alignment flag, which would keep the row from growing with its wrapped texts.
QWidget *atTop(QWidget *item, QWidget *parent);
} // namespace Inbox
