#pragma once

#include "Core/data/records/DocDetail.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class DocActBtn;
class DocNoteBox;
class MBtn;
class MDocPage;
class MHandButton;

// The side column of the document page, 340 wide: the header card (type, number,
// status, amount, client), the allocation note, the donation report notice, the
// minus-receipt pair, the status note with the quote decision, the send button,
// the follow-up actions, and for issued or cancelled documents the title, the
// lines, the totals and the delivery card. It holds no state: the page builds it
// again from the document, the user and its own flags whenever one changes.
class MDocPanel : public QWidget
{
    Q_OBJECT

public:
    MDocPanel(MDocPage &page, const DocDetail &detail, QWidget *parent = nullptr);

    // For tests: the parts a person works with, null when not shown.
    const QList<DocActBtn *> &actionButtons() const { return acts; }
    DocActBtn *action(const QString &title) const;
    MHandButton *sendButton() const { return send; }
    MHandButton *clientButton() const { return client; }
    MHandButton *monthlyButton() const { return monthlyBtn; }
    DocNoteBox *noteBox() const { return note; }
    MBtn *allocateButton() const { return allocBtn; }
    MBtn *cancelBaseButton() const { return cancelBaseBtn; } // null without the offer
    MBtn *reportButton() const { return reportBtn; }
    MBtn *anonymousButton() const { return anonBtn; }
    // Every text the panel shows now, in order (translated as drawn).
    QStringList texts() const;

private:
    QWidget *headerCard();
    QWidget *allocNote();
    QWidget *baseNote();
    QWidget *donationNotice();
    QWidget *pairs();
    QWidget *items();
    QWidget *shipping();

    MDocPage &page;
    const DocDetail detail;
    QList<DocActBtn *> acts;
    MHandButton *send = nullptr;
    MHandButton *client = nullptr;
    MHandButton *monthlyBtn = nullptr;
    DocNoteBox *note = nullptr;
    MBtn *allocBtn = nullptr;
    MBtn *cancelBaseBtn = nullptr;
    MBtn *reportBtn = nullptr;
    MBtn *anonBtn = nullptr;
};
