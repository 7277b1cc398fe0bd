#pragma once

#include <QByteArray>
#include <QWidget>

class QBuffer;
class QPdfDocument;
class QPdfView;

// PDF bytes in the platform's PDF view: pages scaled to the width, one continuous
// vertical scroll, always laid out left to right. The same bytes again keep the
// document (and the page and zoom the user reached); other bytes replace it.
// Bytes that are no readable PDF leave the view empty.
class PdfKitView : public QWidget
{
    Q_OBJECT

public:
    explicit PdfKitView(const QByteArray &data = QByteArray(), QWidget *parent = nullptr);
    ~PdfKitView() override;

    void setData(const QByteArray &data);
    const QByteArray &data() const { return bytes; }
    // How many times a document was made from bytes.
    int loads() const { return loadCount; }
    QPdfDocument *document() const { return doc; }
    QPdfView *view() const { return pdf; }

private:
    QByteArray bytes;
    QBuffer *buffer = nullptr;
    QPdfDocument *doc = nullptr;
    QPdfView *pdf;
    int loadCount = 0;
    bool loaded = false;
};
