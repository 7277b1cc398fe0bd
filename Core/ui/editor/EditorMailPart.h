#pragma once

#include "Core/Assign.h"

#include <QObject>
#include <QString>

// The editor's mail: whether the issued document is mailed, to whom (the chosen
// addresses and the text still being typed) and whether its PDF goes along.
//
//   connect(&m->mailPart(), &EditorMailPart::emailToChanged, view, [view] { … });
//   m->mailPart().setSendEmail(false);
//
// The editor's model owns it and keeps its values in the scratch copy; a screen
// sets the switches and the typed text here. A setter stores a value and signals
// only a real change. Main thread only.
class EditorMailPart : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool sendEmail() const { return sendEmail_; }
    void setSendEmail(bool value) { assignChanged(*this, sendEmail_, value, &EditorMailPart::sendEmailChanged); }
    // The chosen addresses, comma-separated: added and removed through the model
    // (EditorModel::addEmails, removeEmail), which reads and checks them.
    const QString &emailTo() const { return emailTo_; }
    const QString &emailTyped() const { return emailTyped_; }
    void setEmailTyped(QString value)
    {
        assignChanged(*this, emailTyped_, std::move(value), &EditorMailPart::emailTypedChanged);
    }
    bool attachPdf() const { return attachPdf_; }
    void setAttachPdf(bool value) { assignChanged(*this, attachPdf_, value, &EditorMailPart::attachPdfChanged); }

Q_SIGNALS:
    void sendEmailChanged();
    void emailToChanged();
    void emailTypedChanged();
    void attachPdfChanged();

private:
    friend class EditorModel;
    friend struct EditorModelTest;
    void setEmailTo(QString value) { assignChanged(*this, emailTo_, std::move(value), &EditorMailPart::emailToChanged); }

    bool sendEmail_ = true;
    QString emailTo_;
    QString emailTyped_;
    bool attachPdf_ = false;
};
