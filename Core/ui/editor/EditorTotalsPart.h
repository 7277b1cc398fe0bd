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
// The editor's model owns it, loads it from the draft and asks the server for the
// offered rate; a screen sets the rate here and picks the currency through the
// model. A setter stores a value and signals only a real change. Main thread only.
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

    // Picked through the model (pickCurrency), which also asks for its rate.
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

Q_SIGNALS:
    void currencyChanged();
    void rateChanged();
    void rateInfoChanged();
    void roundAgorotChanged();

private:
    // Written by the editor's model: from the draft, a picked currency and the
    // server's rate; tests through EditorModelTest.
    friend class EditorModel;
    friend struct EditorModelTest;
    void setCurrency(QString value) { assignChanged(*this, currency_, std::move(value), &EditorTotalsPart::currencyChanged); }
    void setRateInfo(std::optional<RateInfo> value)
    {
        assignChanged(*this, rateInfo_, std::move(value), &EditorTotalsPart::rateInfoChanged);
    }
    void setRoundAgorot(bool value) { assignChanged(*this, roundAgorot_, value, &EditorTotalsPart::roundAgorotChanged); }

    QString currency_ = QStringLiteral("ILS");
    QString rate_ = QStringLiteral("1");
    std::optional<RateInfo> rateInfo_;
    bool roundAgorot_ = false;
};
