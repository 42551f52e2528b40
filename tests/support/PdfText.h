#pragma once
// Reading printed PDF files back in tests (poppler-utils).

#include <QSizeF>
#include <QString>

// The text of a PDF (one page, 1-based, or all when page is 0), as `pdftotext -layout`
// lays it out; a text starting "<pdftotext failed" when the tool fails.
QString pdfText(const QString &path, int page = 0);

// A field of pdfinfo ("Pages", "Page size"); empty when missing.
QString pdfInfo(const QString &path, const QString &field);

// Width and height in points of the first page ("Page size:  595.276 x 841.89 pts (A4)").
QSizeF pdfPageSize(const QString &path);
