#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class GuideModel;

// What the paper preview shows of the document about to be issued.
struct GuidePaperData
{
    QString business;
    QString title;
    QString number;
    QString client;
    QString line;
    QString amount;
    QString vat;
    QString total;
    bool vatShown = false;

    friend bool operator==(const GuidePaperData &, const GuidePaperData &) = default;
};

// The preview's data from the guide's answers as they stand.
GuidePaperData guidePaperData(const GuideModel &m, bool numLater, const QString &businessName);

// A small A4-like paper drawing of the data; it reads its data again at every
// paint, so it follows every keystroke.
class MGuidePaper : public QWidget
{
    Q_OBJECT

public:
    MGuidePaper(std::function<GuidePaperData()> data, qreal base, QWidget *parent = nullptr);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<GuidePaperData()> data;
    qreal base;
};
