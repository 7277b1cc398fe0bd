#pragma once

#include "Core/Assign.h"

#include <QObject>
#include <QString>

#include <optional>

class EditorModel;

// The editor's totals: the currency the draft is written in, its exchange rate as
// the user gave it, the representative rate offered for it, and the rounding of the
// total to whole shekels.
//
//   connect(&m->totalsPart(), &EditorTotalsPart::rateInfoChanged, view, [view] { … });
//   if (m->totalsPart().rateMissing()) …
//   m->totalsPart().pickCurrency(QStringLiteral("USD"));   // its rate is asked for
//
// The editor's model owns it, loads it from the draft and asks the server for the
// offered rate; a screen picks the currency and sets the rate here. A setter
// stores a value and signals only a real change. Main thread only.
class EditorTotalsPart : public QObject
{
    Q_OBJECT

public:
    // The representative exchange rate offered for the picked currency.
    struct RateInfo
    {
        QString rate;
        QString date;
        std::optional<QString> error;
        friend bool operator==(const RateInfo &, const RateInfo &) = default;
    };

    explicit EditorTotalsPart(EditorModel &editor) : editor_(editor) {}

    // Picked by pickCurrency, or as the draft was saved.
    const QString &currency() const { return currency_; }
    // The rate as the user types it.
    const QString &rate() const { return rate_; }
    void setRate(QString value) { assignChanged(*this, rate_, std::move(value), &EditorTotalsPart::rateChanged); }
    const std::optional<RateInfo> &rateInfo() const { return rateInfo_; }
    bool roundAgorot() const { return roundAgorot_; }

    // Written in shekels (an unknown currency reads as shekels).
    bool inShekels() const { return currency_.isEmpty() || currency_ == u"ILS"; }
    // A foreign currency without a rate that reads: it is issued at the rate the
    // user gave, never at a fallback.
    bool rateMissing() const;

    // A currency picked on the screen: its rate (1 for shekels, else none until the
    // user or the lookup gives one), a save and the lookup of the offered rate.
    void pickCurrency(const QString &code);

Q_SIGNALS:
    void currencyChanged();
    void rateChanged();
    void rateInfoChanged();
    void roundAgorotChanged();

private:
    // Written by pickCurrency and by the editor's model: from the draft and the
    // server's rate; tests through EditorModelTest.
    friend class EditorModel;
    friend struct EditorModelTest;
    void setCurrency(QString value) { assignChanged(*this, currency_, std::move(value), &EditorTotalsPart::currencyChanged); }
    void setRateInfo(std::optional<RateInfo> value)
    {
        assignChanged(*this, rateInfo_, std::move(value), &EditorTotalsPart::rateInfoChanged);
    }
    void setRoundAgorot(bool value) { assignChanged(*this, roundAgorot_, value, &EditorTotalsPart::roundAgorotChanged); }

    EditorModel &editor_;
    QString currency_ = QStringLiteral("ILS");
    QString rate_ = QStringLiteral("1");
    std::optional<RateInfo> rateInfo_;
    bool roundAgorot_ = false;
};
