#pragma once

#include "Core/ui/components/ComponentsLogic.h"

#include <QList>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
class QLineEdit;
class QMenu;
class QToolButton;
class QVariantAnimation;
QT_END_NAMESPACE

// The document-title input of the details card: a text field in the floating-label
// outline whose label "כותרת המסמך" sits inside the field while it is empty and
// unfocused, and glides up onto the border (0.15 s, ease-out) once the field is
// focused or filled, where the prompt "הזנה או בחירה מהדוגמאות" shows while it is
// empty. A green chevron at the trailing end opens the ready-made titles, one
// section per group; choosing one replaces the text with the translated title
// (its bracketed words kept for the user to overwrite) and focuses the field. The
// text is the caller's: text(), setText() and textChanged() on user edits and
// choices. A click anywhere but the chevron focuses the field.
//
//     auto *title = new MTitleCombo(card);
//     title->setSuggestions(groups); // name: the group; items: button title, title text
//     connect(title, &MTitleCombo::textChanged, &model, &EditorModel::setTitle);
class MTitleCombo : public QWidget
{
    Q_OBJECT

public:
    explicit MTitleCombo(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    // Each group a section, each item a choice: title = button title, text = the title.
    void setSuggestions(QList<SuggestionGroup> groups);

    bool raised() const;
    // How far the label is on its way up now: 0 inside, 1 on the border.
    qreal lift() const { return liftNow; }
    bool focused() const { return hasFocusNow; }
    QLineEdit *edit() const { return line; }
    QToolButton *menuButton() const { return button; }
    QMenu *suggestionsMenu() const { return popup; }
    // Opens the ready-made titles under the chevron (what its press does).
    void openSuggestions();

    QSize sizeHint() const override;

Q_SIGNALS:
    void textChanged(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void rebuildMenu();
    void raisedMaybeChanged();
    void place();

    QList<SuggestionGroup> groups;
    bool hasFocusNow = false;
    bool wasRaised = false;
    qreal liftNow = 0;
    QLineEdit *line;
    QToolButton *button;
    QMenu *popup;
    QVariantAnimation *glide;
};

// The five columns of the lines card, shared by its header row and every line row
// so that they line up: the description taking what is left, then quantity (64),
// unit price (150), total (150) and actions (84) against their trailing edges,
// 24 apart; the description stands at the leading side.
class LineCols : public QWidget
{
    Q_OBJECT

public:
    LineCols(QWidget *desc, QWidget *qty, QWidget *price, QWidget *total, QWidget *acts, QWidget *parent = nullptr);
};
