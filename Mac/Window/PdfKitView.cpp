/*
 * Shows PDF bytes as a scroll of pages fitted to the width, and swaps the document when the bytes
 * change.
 */
#include "Mac/Window/PdfKitView.h"

#include <QBuffer>
#include <QPdfDocument>
#include <QPdfView>
#include <QVBoxLayout>

PdfKitView::PdfKitView(const QByteArray &data, QWidget *parent) : QWidget(parent), pdf(new QPdfView(this))
{
    setLayoutDirection(Qt::LeftToRight);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(pdf);
    pdf->setPageMode(QPdfView::PageMode::MultiPage);
    pdf->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    pdf->setBackgroundRole(QPalette::Window);
    setData(data);
}

PdfKitView::~PdfKitView()
{
    // Detaches the document before the child objects are deleted.
    pdf->setDocument(nullptr);
}

void PdfKitView::setData(const QByteArray &data)
{
    // `loaded` lets a first call with empty bytes through, which would otherwise equal the initial
    // `bytes`.
    if (loaded && data == bytes)
        return;
    loaded = true;
    bytes = data;
    // The old document and its buffer go once the view has let go of them.
    QPdfDocument *old = doc;
    QBuffer *oldBuffer = buffer;
    buffer = new QBuffer(this);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    doc = new QPdfDocument(this);
    doc->load(buffer);
    ++loadCount;
    pdf->setDocument(doc);
    // The document reads from its buffer, so it goes first.
    delete old;
    delete oldBuffer;
}
