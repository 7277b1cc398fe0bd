#pragma once

#include "Core/TaskScope.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;
struct ItaVerify;

// The allocation-number check of a supplier's invoice: the two numbers as typed
// (filtered to digits), the local checks, one server check per press and the one
// answer shown. One per check page, held through ModelPtr; its check runs in the
// application model's scope, so a check still running when the page goes ends
// quietly. Setters signal only real changes. Main thread only.
//
//     m->setSupplier(text);       // digits only, at most 9; clears the answer
//     m->check();                 // a local answer at once, or the server's later
class AllocCheckModel : public QObject
{
    Q_OBJECT

public:
    // The colour role of an answer's title.
    enum class Tone { warn, ok, danger, ink };
    struct Answer
    {
        Tone tone = Tone::warn;
        QString title;  // a Hebrew source text, translated where shown
        QString detail; // ready to show (translated, or the server's own words)
        friend bool operator==(const Answer &, const Answer &) = default;
    };

    explicit AllocCheckModel(AppModel &app, QObject *parent = nullptr);
    ~AllocCheckModel() override;
    TaskScope &taskScope() { return tasks; }

    const QString &supplier() const { return supplier_; }
    const QString &number() const { return number_; }
    bool busy() const { return busy_; }
    const std::optional<Answer> &answer() const { return answer_; }
    // The business is connected to the tax authority (an unknown catalog: not).
    bool connected() const;

    void setSupplier(const QString &typed);
    void setNumber(const QString &typed);
    void check();

    // The characters of the text that are numbers (of any script), the first max of them.
    static QString digits(const QString &text, int max);
    // The answer given before any call, or nothing when the call is to be made.
    static std::optional<Answer> localAnswer(bool connected, const QString &supplier, const QString &number);
    static Answer answerOf(const ItaVerify &verify);
    // The answer to a failure of the call (the catalog already refreshed for consent).
    static Answer answerOf(std::exception_ptr failure);

Q_SIGNALS:
    void supplierChanged();
    void numberChanged();
    void busyChanged();
    void answerChanged();

private:
    void setBusy(bool value);
    void setAnswer(std::optional<Answer> value);

    AppModel &app;
    QString supplier_;
    QString number_;
    bool busy_ = false;
    std::optional<Answer> answer_;
    TaskScope tasks;
};
