#pragma once

#include "Core/Assign.h"

#include <QObject>
#include <QString>

#include <optional>

// The editor's totals: the currency the draft is written in, its exchange rate as
// the user gave it, the representative rate offered for it, and the rounding of the
// total to whole shekels.
//
//   connect(&m->totalsPart(), &EditorTotalsPart::rateInfoChanged, view, [view] { … });
//   if (m->totalsPart().rateMissing()) …
//
// The editor's model owns it and asks the server for the offered rate; a setter
// here stores a value and signals only a real change. Main thread only.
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

    using QObject::QObject;

    const QString &currency() const { return currency_; }
    void setCurrency(QString value) { assignChanged(*this, currency_, std::move(value), &EditorTotalsPart::currencyChanged); }
    const QString &rate() const { return rate_; }
    void setRate(QString value) { assignChanged(*this, rate_, std::move(value), &EditorTotalsPart::rateChanged); }
    const std::optional<RateInfo> &rateInfo() const { return rateInfo_; }
    void setRateInfo(std::optional<RateInfo> value)
    {
        assignChanged(*this, rateInfo_, std::move(value), &EditorTotalsPart::rateInfoChanged);
    }
    bool roundAgorot() const { return roundAgorot_; }
    void setRoundAgorot(bool value) { assignChanged(*this, roundAgorot_, value, &EditorTotalsPart::roundAgorotChanged); }

    // Written in shekels (an unknown currency reads as shekels).
    bool inShekels() const { return currency_.isEmpty() || currency_ == u"ILS"; }
    // A foreign currency without a rate that reads: it is issued at the rate the
    // user gave, never at a fallback.
    bool rateMissing() const;

Q_SIGNALS:
    void currencyChanged();
    void rateChanged();
    void rateInfoChanged();
    void roundAgorotChanged();

private:
    QString currency_ = QStringLiteral("ILS");
    QString rate_ = QStringLiteral("1");
    std::optional<RateInfo> rateInfo_;
    bool roundAgorot_ = false;
};
