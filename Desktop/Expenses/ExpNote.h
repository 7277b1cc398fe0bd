#pragma once

#include "Core/ui/expenses/ReceiptNote.h"

#include <QWidget>

#include <functional>
#include <optional>

class ExpNoteLink;
class MText;

// The box that tells what came of a receipt's reading, in its tone's colour: a
// good note is a green check and its text alone; any other shows its title, its
// text (as given when verbatim), an extra line, a link and a row of buttons the
// caller made (ExpNoteBtn), each only when set. It keeps nothing and does nothing
// by itself.
//
//   auto *box = new ExpNote(note, parent);
//   box->setLink(QStringLiteral("הוספת העמוד החסר"), [this] { addPage(); });
//   box->setButtons(row);
class ExpNote : public QWidget
{
    Q_OBJECT

public:
    explicit ExpNote(ReceiptNote note, QWidget *parent = nullptr);

    void setVerbatimText(bool verbatim);
    // The note's text put together of translated pieces (a day and an amount
    // filled in), shown as given and made again after each change of the language.
    void composeText(std::function<QString()> make);
    void setMore(std::optional<QString> more);
    void setLink(std::optional<QString> title, std::function<void()> onLink);
    void setLinkBusy(bool busy);
    void setButtons(QWidget *buttons);

    // What the box shows now (for tests): its lines, in order, as drawn.
    QStringList lines() const;
    ExpNoteLink *link() const { return linkButton; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    ReceiptNote note;
    bool verbatim = false;
    std::optional<QString> more;
    std::optional<QString> linkTitle;
    std::function<void()> onLink;
    bool linkBusy = false;
    QWidget *buttons = nullptr;
    ExpNoteLink *linkButton = nullptr;
    QList<MText *> texts;
};
