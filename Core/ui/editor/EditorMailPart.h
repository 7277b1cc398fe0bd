#pragma once

#include "Core/Assign.h"

#include <QObject>
#include <QString>

class EditorModel;

// The editor's mail: whether the issued document is mailed, to whom (the chosen
// addresses and the text still being typed) and whether its PDF goes along.
//
//   connect(&m->mailPart(), &EditorMailPart::emailToChanged, view, [view] { … });
//   m->mailPart().setSendEmail(false);
//   m->mailPart().addEmails(typed, true);   // false, untouched, when one does not read
//
// The editor's model owns it and keeps its values in the scratch copy; a screen
// edits the mail here, through the setters and the commands. A setter stores a
// value and signals only a real change. Main thread only.
class EditorMailPart : public QObject
{
    Q_OBJECT

public:
    explicit EditorMailPart(EditorModel &editor) : editor_(editor) {}

    bool sendEmail() const { return sendEmail_; }
    void setSendEmail(bool value) { assignChanged(*this, sendEmail_, value, &EditorMailPart::sendEmailChanged); }
    // The chosen addresses, comma-separated: added and removed by the commands below,
    // which read and check them.
    const QString &emailTo() const { return emailTo_; }
    const QString &emailTyped() const { return emailTyped_; }
    void setEmailTyped(QString value)
    {
        assignChanged(*this, emailTyped_, std::move(value), &EditorMailPart::emailTypedChanged);
    }
    bool attachPdf() const { return attachPdf_; }
    void setAttachPdf(bool value) { assignChanged(*this, attachPdf_, value, &EditorMailPart::attachPdfChanged); }

    // The chosen addresses with the one still typed.
    QString emailRecipients() const;
    // Adds the addresses of the text (up to five in all), switching the mail on with
    // `send`; false, with nothing changed, when one of them does not read. Each change
    // writes the scratch copy.
    bool addEmails(const QString &text, bool send);
    void removeEmail(qsizetype position);

Q_SIGNALS:
    void sendEmailChanged();
    void emailToChanged();
    void emailTypedChanged();
    void attachPdfChanged();

private:
    // Written by the commands above and by the editor's model from the draft's client;
    // tests through EditorModelTest.
    friend class EditorModel;
    friend struct EditorModelTest;
    void setEmailTo(QString value) { assignChanged(*this, emailTo_, std::move(value), &EditorMailPart::emailToChanged); }

    EditorModel &editor_;
    bool sendEmail_ = true;
    QString emailTo_;
    QString emailTyped_;
    bool attachPdf_ = false;
};
