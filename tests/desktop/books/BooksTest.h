#pragma once

// What the books pages' tests share: the texts shown under a widget, typing into
// a field as a user does, and an answer to the confirmation.

#include "Desktop/Books/BooksKit.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MText.h"

#include <QLineEdit>
#include <QStringList>
#include <QWidget>

namespace BooksTest {

inline QStringList texts(QWidget *root)
{
    QStringList out;
    for (MText *t : root->findChildren<MText *>()) {
        if (t->isVisibleTo(root->window()))
            out.append(t->shown());
    }
    return out;
}

inline bool hasText(QWidget *root, const QString &text)
{
    return texts(root).contains(text);
}

// Types into a field as a user does, over what it held.
inline void typeInto(MField *field, const QString &text)
{
    field->edit()->selectAll();
    field->edit()->insert(text);
}

// Answers every confirmation with `yes`, counting the questions.
struct ConfirmHook
{
    explicit ConfirmHook(bool yes)
    {
        bookConfirmHook() = [this, yes](const QString &message, const QString &button) {
            asked.append(message + u'|' + button);
            return yes;
        };
    }
    ~ConfirmHook() { bookConfirmHook() = {}; }
    QStringList asked;
};

} // namespace BooksTest
