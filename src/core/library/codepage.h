#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace zs {

// Windows-1252 at the file boundary. Every byte maps to its own character (the
// five bytes the code page leaves unassigned map to the C1 control of the same
// value), so decoding and encoding again gives the same bytes. A character
// outside the code page is written as "?".
QString DecodeAnsi(QByteArrayView bytes);
QByteArray EncodeAnsi(const QString& text);

} // namespace zs
