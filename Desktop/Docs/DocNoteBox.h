#pragma once

#include "Core/ui/docs/DocRules.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class LiftBtn;
class MText;

// The status box of the document page: a quote its client approved or declined,
// a voided receipt (its reason and the tax authority's confirmation), or a quote
// waiting for the client's answer, the last with "אושרה" and "נדחתה" when the
// user may decide. busy names the answer being sent: both buttons are then
// disabled and the matching one turns. The box never changes busy itself.
class DocNoteBox : public QWidget
{
    Q_OBJECT

public:
    DocNoteBox(const DocRules::Note &note, bool canDecide, std::optional<QString> busy,
               std::function<void(const QString &)> decide, QWidget *parent = nullptr);

    const DocRules::Note &note() const { return shown; }
    MText *headline() const { return head; }
    MText *body() const { return text; }           // null without a body text
    MText *confirmation() const { return confirm; } // null without a confirmation line
    LiftBtn *approveButton() const { return approve; } // null without buttons
    LiftBtn *declineButton() const { return decline; }
    QColor wash() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    DocRules::Note shown;
    MText *head = nullptr;
    MText *text = nullptr;
    MText *confirm = nullptr;
    LiftBtn *approve = nullptr;
    LiftBtn *decline = nullptr;
};
